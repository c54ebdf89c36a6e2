#include "model/contacts_source.h"

#include "ce/com/co_create_instance.h"
#include "ce/contacts/contact_properties.h"
#include "ce/display/dc_surface.h"
#include "ce/display/memory_surface.h"
#include "ce/files/file_handle.h"
#include "ce/imaging/imaging.h"
#include "ce/kernel/heap.h"
#include "model/contacts_listener.h"
#include "model/photo_fit.h"
#include "skin_ui/raster/copy_row_op.h"
#include "skin_ui/raster/raster.h"
#include "skin_ui/raster/rgb565.h"
#include "skin_ui/raster/solid_fill_op.h"

#include <algorithm>
#include <array>

namespace {

// The properties read of every contact: the object id, first name, last name and company, then
// the entry fields in the order of the field table.
constexpr std::size_t name_properties = 4;
constexpr WORD requested_count = name_properties + ContactEntry::field_count;
using PropertyRequest = std::array<CEPROPID, requested_count>;

PropertyRequest property_request() {
    PropertyRequest ids{PIMPR_OID, PIMPR_FIRST_NAME, PIMPR_LAST_NAME, PIMPR_COMPANY_NAME};
    for (std::int32_t field = 0; field < ContactEntry::field_count; ++field) {
        ids[name_properties + static_cast<std::size_t>(field)] = ContactEntry::property_id(field);
    }
    return ids;
}

// The block the store fills with property values: allocated and grown by the store on the
// process heap, freed once when done.
class PropertyBuffer {
public:
    explicit PropertyBuffer(HANDLE heap)
        : heap_(heap) {}
    ~PropertyBuffer() { HeapFree(heap_, 0, values_); }
    PropertyBuffer(const PropertyBuffer&) = delete;
    PropertyBuffer& operator=(const PropertyBuffer&) = delete;

    // The slots a GetProps call fills in and may reallocate.
    CEPROPVAL** values_slot() { return &values_; }
    ULONG* size_slot() { return &size_; }

    const CEPROPVAL* values() const { return values_; }

private:
    HANDLE heap_;
    CEPROPVAL* values_ = nullptr;
    ULONG size_ = 0;
};

// Whether a GetProps call succeeded and gave values.
bool was_read(HRESULT result, const PropertyBuffer& buffer) {
    return SUCCEEDED(result) && buffer.values() != nullptr;
}

bool present(const CEPROPVAL& value) {
    return (value.wFlags & CEDB_PROPNOTFOUND) == 0;
}

std::u16string text_of(const CEPROPVAL& value) {
    return present(value) && value.val.lpwstr != nullptr ? std::u16string(value.val.lpwstr)
                                                         : std::u16string();
}

// The contact from the values of a property request.
void fill_contact(Contact& contact, const CEPROPVAL* values) {
    if (present(values[0])) {
        contact.id = values[0].val.lVal;
    }
    contact.first_name = text_of(values[1]);
    contact.last_name = text_of(values[2]);
    contact.company = text_of(values[3]);
    contact.entries.clear();
    for (std::int32_t field = 0; field < ContactEntry::field_count; ++field) {
        const CEPROPVAL& value = values[name_properties + static_cast<std::size_t>(field)];
        if (present(value)) {
            contact.entries.emplace_back(field, text_of(value));
        }
    }
}

// The application's second interface, or null without an application.
ComPtr<IPOutlookApp2> second_interface(IPOutlookApp* application) {
    ComPtr<IPOutlookApp2> application2;
    if (application != nullptr) {
        application->QueryInterface(IID_IPOutlookApp2, application2.put_void());
    }
    return application2;
}

// The store's item of that id, or null.
ComPtr<IItem> item_of(IPOutlookApp2* application2, std::int32_t id) {
    ComPtr<IItem> item;
    if (application2 == nullptr ||
        FAILED(application2->GetItemFromOidEx(static_cast<OID>(id), 0, item.put()))) {
        return {};
    }
    return item;
}

// The image drawn into a box of width x height as `fit` places it; only the part of the thumbnail
// that lies in the box is drawn, and every other pixel of the box is transparent.
std::unique_ptr<ce::Surface> draw_photo(IImage* image, const PhotoFit& fit, int width, int height) {
    ComPtr<IImage> thumbnail;
    if (FAILED(image->GetThumbnail(static_cast<UINT>(fit.width), static_cast<UINT>(fit.height),
                                   thumbnail.put()))) {
        return nullptr;
    }
    // The thumbnail's part inside the box; never empty, since a thumbnail starts inside the box
    // on both axes or covers it.
    const int left = static_cast<int>(std::max<std::int64_t>(fit.x, 0));
    const int top = static_cast<int>(std::max<std::int64_t>(fit.y, 0));
    const int right = static_cast<int>(std::min<std::int64_t>(fit.x + fit.width, width));
    const int bottom = static_cast<int>(std::min<std::int64_t>(fit.y + fit.height, height));
    std::unique_ptr<ce::DcSurface> part = ce::create_dc_surface(right - left, bottom - top);
    if (!part) {
        return nullptr;
    }
    const RECT placed{static_cast<LONG>(fit.x - left), static_cast<LONG>(fit.y - top),
                      static_cast<LONG>(fit.x - left + fit.width),
                      static_cast<LONG>(fit.y - top + fit.height)};
    if (FAILED(thumbnail->Draw(part->dc(), &placed, nullptr))) {
        return nullptr;
    }

    std::unique_ptr<ce::MemorySurface> box = ce::create_memory_surface(width, height);
    if (!box) {
        return nullptr;
    }
    const ClipRect whole{0, 0, width, height};
    // Cleared whole, not only around a picture that kept its size: a scaled thumbnail can also
    // leave part of the box uncovered (a box wider than the picture's scaled width, or taller than
    // its scaled height).
    fill_rect(box.get(), 0, 0, width, height, whole, SolidFillOp(transparent_rgb565));
    blit(box.get(), left, top, right - left, bottom - top, part.get(), 0, 0, whole, CopyRowOp());
    return box;
}

} // namespace

ContactsSource::ContactsSource(ContactsListener& listener)
    : listener_(listener)
    , heap_(GetProcessHeap()) {
    ComPtr<IUnknown> unknown;
    if (FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                                unknown.put_void()))) {
        return;
    }
    ComPtr<IPOutlookApp> application;
    if (FAILED(unknown->QueryInterface(IID_IPOutlookApp, application.put_void()))) {
        return;
    }
    if (SUCCEEDED(application->Logon(0))) {
        application_ = std::move(application);
    }
}

ContactsSource::~ContactsSource() {
    if (application_) {
        application_->Logoff();
    }
}

void ContactsSource::load_all(std::vector<Contact>& contacts) {
    const ComPtr<IPOutlookApp2> application2 = second_interface(application_.get());
    if (!application2) {
        return;
    }
    ComPtr<IFolder> folder;
    if (FAILED(application2->GetDefaultFolder(olFolderContacts, folder.put()))) {
        return;
    }
    ComPtr<IPOutlookItemCollection> items;
    if (FAILED(folder->get_Items(items.put()))) {
        return;
    }
    int count = 0;
    if (FAILED(items->get_Count(&count)) || count < 0) {
        return;
    }
    ComPtr<IPOlItems2> items2;
    if (FAILED(items->QueryInterface(IID_IPOlItems2, items2.put_void()))) {
        return;
    }

    const std::size_t total = static_cast<std::size_t>(count);
    contacts.resize(total);
    const PropertyRequest ids = property_request();
    PropertyBuffer buffer(heap_);
    for (std::size_t i = 0; i < total; ++i) {
        // The collection counts from 1.
        const HRESULT result =
            items2->GetProps(static_cast<int>(i) + 1, ids.data(), CEDB_ALLOWREALLOC,
                             requested_count, buffer.values_slot(), buffer.size_slot(), heap_);
        if (!was_read(result, buffer)) {
            continue;
        }
        fill_contact(contacts[i], buffer.values());
        if (i % 25 != 0) {
            listener_.progress(*this, i, total);
        }
    }
}

bool ContactsSource::read_contact(Contact& contact) {
    const ComPtr<IPOutlookApp2> application2 = second_interface(application_.get());
    const ComPtr<IItem> item = item_of(application2.get(), contact.id);
    if (!item) {
        return false;
    }
    PropertyBuffer buffer(heap_);
    const PropertyRequest ids = property_request();
    const HRESULT result = item->GetProps(ids.data(), CEDB_ALLOWREALLOC, requested_count,
                                          buffer.values_slot(), buffer.size_slot(), heap_);
    if (!was_read(result, buffer)) {
        return false;
    }
    fill_contact(contact, buffer.values());
    return true;
}

void ContactsSource::load_photo(Contact& contact, int width, int height) {
    contact.photo = Picture();
    const ComPtr<IPOutlookApp2> application2 = second_interface(application_.get());
    const ComPtr<IItem> item = item_of(application2.get(), contact.id);
    if (!item) {
        return;
    }
    ComPtr<IStream> stream;
    if (FAILED(item->OpenProperty(PIMPR_PICTURE, GENERIC_READ, stream.put()))) {
        return;
    }
    ComPtr<IImagingFactory> factory;
    if (FAILED(CoCreateInstance(CLSID_ImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                IID_IImagingFactory, factory.put_void()))) {
        return;
    }
    ComPtr<IImage> image;
    if (FAILED(factory->CreateImageFromStream(stream.get(), image.put()))) {
        return;
    }
    ImageInfo info{};
    if (FAILED(image->GetImageInfo(&info))) {
        return;
    }
    const std::optional<PhotoFit> fit = fit_photo(info.Width, info.Height, width, height);
    if (!fit) {
        return;
    }
    if (std::unique_ptr<ce::Surface> box = draw_photo(image.get(), *fit, width, height)) {
        contact.photo = Picture::from_surface(std::move(box));
    }
}
