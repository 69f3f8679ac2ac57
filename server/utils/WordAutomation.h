#pragma once
// The word processor's automation object as the server's Word reports drive it ("Word.Application"):
// open a template, run its report macro, save, quit. No word processor can be automated on this
// system, so the object cannot be created and a report fails at its first step with the reason.
// A stand-in can be installed for the report's later steps.
#include "core/Variant.h"

#include <QString>
#include <functional>
#include <memory>

namespace ormel::server {

class IWordApplication {
public:
    virtual ~IWordApplication() = default;
    virtual void OpenDocument(const QString& AFileName) = 0;
    virtual void RunMacro(const QString& AName, const VariantArray& AArgs) = 0;
    virtual void SaveActiveDocument() = 0;
    virtual void Quit() = 0;
};

using TWordApplicationFactory = std::function<std::unique_ptr<IWordApplication>()>;

// Creates the automation object; raises EOrmelError with the reason when there is none.
std::unique_ptr<IWordApplication> CreateWordApplication();
// Replaces the creation (an empty factory restores the default); returns the one in force before.
TWordApplicationFactory SetWordApplicationFactory(TWordApplicationFactory AFactory);

} // namespace ormel::server
