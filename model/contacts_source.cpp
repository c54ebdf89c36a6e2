#include "model/contacts_source.h"

#include "ce/com/co_create_instance.h"
#include "ce/kernel/heap.h"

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
