#pragma once
// The bar-code scanner module ("BarCode" beside the client, loaded only with the constant
// WithBarCode): it calls a listener's receiver with each scanned code while the listener is added.
#include <QString>
#include <functional>

extern "C" {
// The receiver: the listener and the code (UTF-16, zero-terminated).
using TBarCodeIOEvent = void (*)(void* AListener, const char16_t* ABarCode);
using TBarCodeListenerEvent = void (*)(TBarCodeIOEvent AEvent, void* AListener);
using TCustomize = void (*)();
}

namespace ormel::client {

class TBarCodeListener {
public:
    // Loads the module; without it the scanner stays unused, without a message.
    explicit TBarCodeListener(std::function<void(const QString& ABarCode)> AOnCode);
    ~TBarCodeListener(); // removes the listener and releases the module
    TBarCodeListener(const TBarCodeListener&) = delete;
    TBarCodeListener& operator=(const TBarCodeListener&) = delete;

    bool Loaded() const { return FAddListener && FRemoveListener; }
    // Listening while a land-plot register is shown, not for the others.
    void SetListening(bool AOn);
    bool Listening() const { return FListening; }
    // A code as the module hands it.
    void Receive(const QString& ABarCode);

private:
    void* FHandle = nullptr;
    TBarCodeListenerEvent FAddListener = nullptr;
    TBarCodeListenerEvent FRemoveListener = nullptr;
    TCustomize FCustomize = nullptr;
    bool FListening = false;
    std::function<void(const QString&)> FOnCode;
};

// The condition a scanned code filters the register with; empty for a code with control characters.
QString BarCodeCondition(const QString& ABarCode);

} // namespace ormel::client
