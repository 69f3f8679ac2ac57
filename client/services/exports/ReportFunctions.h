#pragma once
// The functions report templates call from their scripts: amounts and dates in words, Russian
// declension of names, posts and departments through the optional declension library, opening an
// object card, and a QR code drawn into a picture.
#include "core/Variant.h"

#include <QString>
#include <vector>

class QImage;

namespace ormel::client::services {

// A function as the report engine registers it (category "Quorvan2").
struct TReportFunctionDecl {
    const char* Declaration;
    const char* Description; // empty: none
};
const std::vector<TReportFunctionDecl>& ReportFunctionDecls();
inline constexpr const char* kReportFunctionCategory = "Quorvan2";

// The dispatcher of the engine's user-function event; AImage is the picture of "GenQRCode".
void CallReportFunction(const QString& AName, const VariantArray& AArgs, Variant& AResult, QImage* AImage = nullptr);

// The declension library ("padegUC" beside the program), loaded on first use; absent, declension
// answers Null.
bool PadegLibraryLoaded();
void UnloadPadegLibrary();

// A QR code of the text as UTF-8 bytes (whatever the encoding type), error correction 0..3 (L, M, Q,
// H), a quiet zone of modules around it, one pixel per module.
bool GenQRCode(const QString& AText, int AEncodingType, int AQuietZone, int AErrorCorrection, QImage& AImage);

} // namespace ormel::client::services
