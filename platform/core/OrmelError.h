#pragma once
// The exception kinds of the system. EOrmelError carries the text the user is shown; EAbort is the
// silent one that cancels the operation in progress and is never shown.
#include <QString>
#include <exception>
#include <string>

namespace ormel {

class EOrmelError : public std::exception {
public:
    explicit EOrmelError(QString message)
        : FMessage(std::move(message))
        , FUtf8(FMessage.toStdString())
    {
    }
    const QString& Message() const noexcept { return FMessage; }
    const char* what() const noexcept override { return FUtf8.c_str(); }

private:
    QString FMessage;
    std::string FUtf8;
};

// A failed conversion of a variant's value ("Could not convert variant ...").
class EVariantError : public EOrmelError {
public:
    using EOrmelError::EOrmelError;
};

// A file or stream operation that failed (the message names the file).
class EInOutError : public EOrmelError {
public:
    using EOrmelError::EOrmelError;
};

class EAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// The text a user is shown for an exception: an EOrmelError's own message, else what the exception says.
inline QString ErrorText(const std::exception& e)
{
    const auto* error = dynamic_cast<const EOrmelError*>(&e);
    return error ? error->Message() : QString::fromUtf8(e.what());
}

[[noreturn]] inline void Abort()
{
    throw EAbort();
}

} // namespace ormel
