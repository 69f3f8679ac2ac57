/*
 * Keeps one table from interface address to host object, so Find answers only for addresses an
 * object registered and gives null otherwise. One mutex guards both maps, and the destructor takes
 * an object's addresses out again.
 */
#include "client/plugins/PluginObject.h"

#include <mutex>
#include <unordered_map>

namespace ormel::client::plugins {

namespace {
std::mutex GLock;
std::unordered_map<const void*, TPluginHostObject*>& Objects()
{
    static std::unordered_map<const void*, TPluginHostObject*> objects;
    return objects;
}
// the interface addresses an object registered, for its removal
std::unordered_multimap<TPluginHostObject*, const void*>& Addresses()
{
    static std::unordered_multimap<TPluginHostObject*, const void*> addresses;
    return addresses;
}
} // namespace

void TPluginHostObject::Register(const void* AInterface)
{
    std::lock_guard lock(GLock);
    Objects()[AInterface] = this;
    Addresses().emplace(this, AInterface);
}

TPluginHostObject::~TPluginHostObject()
{
    std::lock_guard lock(GLock);
    // An object has one address per interface it implements, so each is looked up and removed
    // before the object's own entries go.
    auto [b, e] = Addresses().equal_range(this);
    for (auto it = b; it != e; ++it)
        Objects().erase(it->second);
    Addresses().erase(this);
}

TPluginHostObject* TPluginHostObject::Find(const void* AInterface)
{
    if (!AInterface)
        return nullptr;
    std::lock_guard lock(GLock);
    const auto it = Objects().find(AInterface);
    return it == Objects().end() ? nullptr : it->second;
}

} // namespace ormel::client::plugins
