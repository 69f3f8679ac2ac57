#pragma once
// The functions report templates call from their scripts: amounts and dates in words, Russian
// declension of names, posts and departments through the optional declension library, opening an
// object card, and a QR code drawn into a picture.
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(7, "exports");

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

// The QR code of the text (its UTF-8 bytes), one pixel a module, AQuietZone modules of white round
// it; AErrorCorrection 0..3 is the level L, M, Q, H. AEncoding is kept for the report function's
// arguments (the data always goes as bytes). False for a text the code cannot hold.
bool GetQRCodeBitmap(const QString& AText, int AEncoding, int AQuietZone, QImage& AImage, int AErrorCorrection);

} // namespace ormel::client::services
