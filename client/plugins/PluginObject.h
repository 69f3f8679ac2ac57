#pragma once
// The host's objects behind the plug-in interfaces. Each knows the interface addresses it hands out,
// so an interface a plug-in passes back is taken only when it is one of the host's own.
#include "plugins/include/OrmelPluginApi.h"

#include <atomic>
#include <tuple>
#include <utility>

namespace ormel::client::plugins {

class TPluginHostObject {
public:
    virtual ~TPluginHostObject();
    // The host object behind an interface pointer; nullptr for anything the host did not make.
    static TPluginHostObject* Find(const void* AInterface);
    template <typename T> static T* As(const void* AInterface) { return dynamic_cast<T*>(Find(AInterface)); }

protected:
    TPluginHostObject() = default;
    void Register(const void* AInterface);
};

// The reference counting and interface look-up of a host object implementing I... . Counted objects
// go with the last release; the others (menu items, actions, tabs, forms) belong to their owner and
// answer -1.
template <bool Counted, typename... I> class TOPObject : public TPluginHostObject, public I... {
public:
    TOPObject() { (Register(static_cast<I*>(this)), ...); }

    OPHRESULT QueryInterface(const OPGUID& AIID, void** AObject) override
    {
        if (!AObject)
            return OP_E_POINTER;
        *AObject = nullptr;
        if (AIID == IOPUnknown::IID)
            *AObject = static_cast<IOPUnknown*>(static_cast<First*>(this));
        else
            ((*AObject == nullptr && AIID == I::IID ? void(*AObject = static_cast<I*>(this)) : void()), ...);
        if (!*AObject)
            return QueryExtra(AIID, AObject);
        AddRef();
        return OP_S_OK;
    }
    uint32_t AddRef() override
    {
        if constexpr (Counted)
            return ++FRefCount;
        else
            return uint32_t(-1);
    }
    uint32_t Release() override
    {
        if constexpr (Counted) {
            const uint32_t r = --FRefCount;
            if (r == 0)
                delete this;
            return r;
        } else
            return uint32_t(-1);
    }
    template <typename T> T* Intf() { return static_cast<T*>(this); }

protected:
    using First = std::tuple_element_t<0, std::tuple<I...>>;
    // further interfaces answered by the object (none by default)
    virtual OPHRESULT QueryExtra(const OPGUID&, void**) { return OP_E_NOINTERFACE; }

private:
    std::atomic<uint32_t> FRefCount {0};
};

// A host window the application core can hand to a plug-in as a form of its own: the interface the
// window answers as such (it stays the window's; the core frees the window on the plug-in's word).
class IPluginFaceForm {
public:
    virtual ~IPluginFaceForm() = default;
    virtual IOPUnknown* PluginFace() = 0;
};

// Hands a new reference out through an out parameter.
template <typename T> void SetOutIntf(T** AOut, T* AValue)
{
    if (!AOut)
        return;
    if (AValue)
        AValue->AddRef();
    *AOut = AValue;
}

// A counted reference held by the host.
template <typename T> class TOPRef {
public:
    TOPRef() = default;
    explicit TOPRef(T* p, bool AAddRef = true)
        : FPtr(p)
    {
        if (FPtr && AAddRef)
            FPtr->AddRef();
    }
    TOPRef(const TOPRef& o)
        : TOPRef(o.FPtr)
    {
    }
    TOPRef(TOPRef&& o) noexcept
        : FPtr(o.FPtr)
    {
        o.FPtr = nullptr;
    }
    TOPRef& operator=(TOPRef o) noexcept
    {
        std::swap(FPtr, o.FPtr);
        return *this;
    }
    ~TOPRef() { Reset(); }
    void Reset()
    {
        if (FPtr) {
            T* p = FPtr;
            FPtr = nullptr;
            p->Release();
        }
    }
    T* get() const { return FPtr; }
    T* operator->() const { return FPtr; }
    explicit operator bool() const { return FPtr != nullptr; }
    // the slot an out parameter writes a new reference into
    T** Put()
    {
        Reset();
        return &FPtr;
    }
    // another interface of the object (empty when it has none)
    template <typename U> TOPRef<U> Query() const
    {
        void* p = nullptr;
        if (FPtr && FPtr->QueryInterface(U::IID, &p) == OP_S_OK && p)
            return TOPRef<U>(static_cast<U*>(p), false);
        return TOPRef<U>();
    }

private:
    T* FPtr = nullptr;
};

} // namespace ormel::client::plugins
