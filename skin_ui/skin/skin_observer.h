// The part of a form that binds its nodes again after a skin or language switch. It joins the
// observer list of its Properties when constructed and leaves it when destroyed, so the Properties
// must outlive it.
#pragma once

class Properties;

class SkinObserver {
public:
    // Appends this observer to the end of the list.
    explicit SkinObserver(Properties& properties);
    // Removes every entry of this observer from the list.
    virtual ~SkinObserver();
    SkinObserver(const SkinObserver&) = delete;
    SkinObserver& operator=(const SkinObserver&) = delete;

    // Binds the owner's named nodes again from the new skin.
    virtual void reload_skin(Properties& properties) = 0;

    Properties& observed() const { return properties_; }

private:
    Properties& properties_;
};
