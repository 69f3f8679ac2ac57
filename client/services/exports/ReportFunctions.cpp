/*
 * Serves the functions offered to reports: amounts and dates in words, declension of Russian names
 * and posts, opening an object card and drawing QR codes. ReportFunctionDecls publishes the
 * signatures, and CallReportFunction dispatches by name, reading arguments by their position in
 * the signature. Declension goes to the optional padegUC library, loaded on first need into one
 * shared state; its function pointers are tested before use, and a missing library or function
 * leaves the result Null. UnloadPadegLibrary resets that state, so a later call loads the library
 * again. QR codes come from libqrencode and do not touch it.
 */
#include "client/services/exports/ReportFunctions.h"

#include "client/services/core/LibraryFolder.h"
#include "client/services/exports/OutsideLibraries.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/WindowOpeners.h"
#include "core/OrmelError.h"
#include "shared/CommonUnit.h"
#include "shared/FullSum.h"

#include <QImage>
#include <QLibrary>
#include <memory>
#include <qrencode.h>

namespace ormel::client::services {

namespace {

// The library's functions: wide (UTF-16) texts, the result written into the caller's buffer, 0 on
// success.
using TFIOFS = int32_t (*)(const char16_t*, int32_t, int32_t, char16_t*, int32_t*);
using TFIOFSAS = int32_t (*)(const char16_t*, int32_t, char16_t*, int32_t*);
using TFIO = int32_t (*)(const char16_t*, const char16_t*, const char16_t*, int32_t, int32_t, char16_t*, int32_t*);
using TFIOAS = int32_t (*)(const char16_t*, const char16_t*, const char16_t*, int32_t, char16_t*, int32_t*);
using TIF = int32_t (*)(const char16_t*, const char16_t*, int32_t, int32_t, char16_t*, int32_t*);
using TNominative = int32_t (*)(const char16_t*, char16_t*, int32_t*);
using TTextCase = int32_t (*)(const char16_t*, int32_t, char16_t*, int32_t*);
using TFullAppointment = int32_t (*)(const char16_t*, const char16_t*, int32_t, char16_t*, int32_t*);
using TInt = int32_t (*)(const char16_t*);

// The pointers are null until resolved and are kept apart from the QLibrary, which cannot be
// copied, so that UnloadPadegLibrary can clear them all by assigning a fresh TPadegProcs.
struct TPadegProcs {
    TFIOFS GetFIOPadegFS = nullptr;
    TFIOFSAS GetFIOPadegFSAS = nullptr;
    TFIO GetFIOPadeg = nullptr;
    TFIOAS GetFIOPadegAS = nullptr;
    TIF GetIFPadeg = nullptr;
    TFIOFS GetIFPadegFS = nullptr;
    TNominative GetNominativePadeg = nullptr;
    TTextCase GetAppointmentPadeg = nullptr;
    TFullAppointment GetFullAppointmentPadeg = nullptr;
    TTextCase GetOfficePadeg = nullptr;
    TInt GetSex = nullptr;
    TInt GetPadegID = nullptr;
};

// Tried records the attempt, not its success: a missing library is looked for once, and later
// calls skip the load until UnloadPadegLibrary resets the flag.
struct TPadeg : TPadegProcs {
    QLibrary Lib;
    bool Tried = false;
};

TPadeg& Padeg()
{
    static TPadeg p;
    if (!p.Tried) {
        // Set before loading because the resolver lambda calls Padeg() again; with the flag
        // already true, that nested call returns p at once instead of recursing without end.
        p.Tried = true;
        p.Lib.setFileName(OutsideLibraryPath(QStringLiteral("padegUC")));
        // A failed load raises nothing and leaves the pointers null.
        if (p.Lib.load()) {
            auto r = [](const char* AName) { return Padeg().Lib.resolve(AName); };
            // resolve gives null for a name the library lacks, so one absent export disables only
            // the functions that need it. Nothing checks the casts: each alias has to match the
            // library's real parameters and calling convention.
            p.GetFIOPadegFS = reinterpret_cast<TFIOFS>(r("GetFIOPadegFS"));
            p.GetFIOPadegFSAS = reinterpret_cast<TFIOFSAS>(r("GetFIOPadegFSAS"));
            p.GetFIOPadeg = reinterpret_cast<TFIO>(r("GetFIOPadeg"));
            p.GetFIOPadegAS = reinterpret_cast<TFIOAS>(r("GetFIOPadegAS"));
            p.GetIFPadeg = reinterpret_cast<TIF>(r("GetIFPadeg"));
            p.GetIFPadegFS = reinterpret_cast<TFIOFS>(r("GetIFPadegFS"));
            p.GetNominativePadeg = reinterpret_cast<TNominative>(r("GetNominativePadeg"));
            p.GetAppointmentPadeg = reinterpret_cast<TTextCase>(r("GetAppointmentPadeg"));
            p.GetFullAppointmentPadeg = reinterpret_cast<TFullAppointment>(r("GetFullAppointmentPadeg"));
            p.GetOfficePadeg = reinterpret_cast<TTextCase>(r("GetOfficePadeg"));
            p.GetSex = reinterpret_cast<TInt>(r("GetSex"));
            p.GetPadegID = reinterpret_cast<TInt>(r("GetPadegID"));
        }
    }
    return p;
}

// Capacity told to the library, counted in char16_t elements and not in bytes. Declined allocates
// one more, 1002 in all, so index 1001 is there for a closing zero.
constexpr int32_t kPadegBuffer = 1001;

// Runs a declension call over a fresh buffer; Null unless it answers 0.
template <typename F> Variant Declined(F&& ACall)
{
    std::vector<char16_t> buffer(kPadegBuffer + 1, u'\0');
    // Passed by address with the capacity in it. The value left there is not used afterwards; the
    // text is read up to its first zero.
    int32_t len = kPadegBuffer;
    if (ACall(buffer.data(), &len) != 0)
        return Variant::Null();
    // Ends the text even when all 1001 elements were filled, so fromUtf16 stops inside the buffer.
    buffer[kPadegBuffer] = u'\0';
    return Variant(QString::fromUtf16(buffer.data()));
}

// An argument missing from the call becomes an empty string, which lets CallReportFunction convert
// three texts without knowing how many the function has.
std::u16string W(const VariantArray& AArgs, size_t AIndex)
{
    return (AIndex < AArgs.size() ? AArgs[AIndex].AsString() : QString()).toStdU16String();
}

// A missing or null argument counts as 0 instead of raising: FIOPadeg called with the name alone
// passes 0 as the case.
int32_t I(const VariantArray& AArgs, size_t AIndex)
{
    return AIndex < AArgs.size() && !AArgs[AIndex].IsEmptyOrNull() ? AArgs[AIndex].AsInteger() : 0;
}

// The 1 and 0 agree with the codes in the hint of GetSex, 1 male and 0 female, so an omitted sex
// is passed on as female.
int32_t B(const VariantArray& AArgs, size_t AIndex)
{
    return AIndex < AArgs.size() && !AArgs[AIndex].IsEmptyOrNull() && AArgs[AIndex].AsBoolean() ? 1 : 0;
}

} // namespace

// Built once and then shared. The order of parameters in a signature is the order in which
// CallReportFunction indexes AArgs, so the two must change together; a new function needs an entry
// here and a branch there. The second text is the hint and may be empty.
const std::vector<TReportFunctionDecl>& ReportFunctionDecls()
{
    static const std::vector<TReportFunctionDecl> decls = {
        {"Function Sum_Propis(Sum:Double):String", ""},
        {"Function GetDatStr(Dat:TDateTime):String", ""},
        {"function FIOPadegSex(FIO:String;Sex:boolean;Padeg:Integer):String",
            "!!!Если известен ПОЛ!!! ФИО в падеже (1 - им, 2 - род, ... , 6 - предл)"},
        {"function FIOPadeg(FIO:String;Padeg:Integer):String", "ФИО в падеже (1 - им, 2 - род, ... , 6 - предл)"},
        {"function DoljPadeg(Dolj:String;Padeg:Integer):String", "Должность в падеже (1 - им, 2 - род, ... , 6 - предл)"},
        {"function GetFIOPadeg(LastName, FirstName, MiddleName: String; Sex: Boolean; Padeg: Integer):String",
            "Склонение фамилии (LastName), имени (FirstName) и отчества (MiddleName) рода (Sex) в заданный падеж (Padeg)"},
        {"function GetFIOPadegAS(LastName, FirstName, MiddleName: String; Padeg: Integer):String",
            "Склонение фамилии (LastName), имени (FirstName) и отчества (MiddleName) в заданный падеж (Padeg) с автоматическим "
            "определением рода"},
        {"function GetFIOPadegFS(FIO: String; Sex: Boolean; Padeg: Integer):String",
            "Склонения фамилии имени и отчества, записанных одной строкой (FIO), рода (Sex) в заданный падеж (Padeg)"},
        {"function GetFIOPadegFSAS(FIO: String; Padeg: Integer):String",
            "Склонение фамилии имени и отчества, записанных одной строкой (FIO), в заданный падеж (Padeg) с автоматическим "
            "определением рода"},
        {"function GetIFPadeg(FirstName, LastName: String; Sex: Boolean; Padeg: Integer):String",
            "Склонения имени (FirstName) и фамилии (LastName) рода (Sex) в заданный падеж (Padeg)"},
        {"function GetIFPadegFS(IF: String; Sex: Boolean; Padeg: Integer):String",
            "Склонения имени и фамилии (IF), записанных одной строкой, рода (Sex) в указанный падеж (Padeg)"},
        {"function GetNominativePadeg(FIO: String):String",
            "Восстанавливает именительный падеж для ФИО, записанного одной строкой (FIO) в произвольном падеже"},
        {"function GetAppointmentPadeg(Appointment:String;Padeg:Integer):String",
            "Склонение наименования должности (Appointment) в заданный падеж (Padeg)"},
        {"function GetFullAppointmentPadeg(Appointment, Office: String; Padeg: Integer):String",
            "Объдинение наименований должности (Appointment) и подразделения (Office) в падеже (Padeg)"},
        {"function GetOfficePadeg(Office:String;Padeg:Integer):String",
            "Cклонение наименования подразделения (Src) в заданный падеж (Padeg)"},
        {"function GetSex(MiddleName: String):Integer",
            "Определяет род по отчеству (MiddleName), записанному в произвольном падеже ( 1 — мужской; 0 — женский; -1 — "
            "невозможно определить)"},
        {"function GetPadegID(FIO: String):Integer",
            "Определяет номер падежа в котором записано ФИО (FIO) (0 — не определен; 1 — именительный; ...  6 — предложный)"},
        {"function ShowCard(AObjID :Integer):Integer", "Вызов карточки объекта по его коду"},
        {"function GenQRCode(const Text: string; EncodingType, QuietZone, ErrorCorrectionOrdinal: Integer; Bmp: TBitmap): "
         "Boolean",
            ""},
    };
    return decls;
}

// Asking goes through Padeg(), so the first question already makes the load attempt.
bool PadegLibraryLoaded()
{
    return Padeg().Lib.isLoaded();
}

void UnloadPadegLibrary()
{
    TPadeg& p = Padeg();
    if (p.Lib.isLoaded())
        p.Lib.unload();
    // Addresses inside an unloaded library must not be called, so they are cleared along with the
    // unload. The cast limits the assignment to the pointer part and leaves Lib alone.
    static_cast<TPadegProcs&>(p) = TPadegProcs();
    // Lets the next Padeg() call load and resolve everything anew.
    p.Tried = false;
}

// Names are compared without regard to case, so the declared FIOPadeg meets "FioPadeg" here. An
// unknown name raises nothing and leaves the Null set at the start.
void CallReportFunction(const QString& AName, const VariantArray& AArgs, Variant& AResult, QImage* AImage)
{
    AResult = Variant::Null();
    auto is = [&AName](const char* ACandidate) { return AName.compare(QLatin1String(ACandidate), Qt::CaseInsensitive) == 0; };
    const VariantArray& a = AArgs;
    if (is("Sum_Propis"))
        AResult = Variant(AmountToWords(a.empty() ? 0.0 : a[0].AsFloat()).toLower());
    if (is("GetDatStr"))
        AResult = Variant(DateToWordsText(a.empty() ? TDateTime() : a[0].AsDateTime()));
    if (is("ShowCard")) {
        bool ok = false;
        // Parsed from text so that a value that is not a whole number raises before a card opens:
        // "12" passes, while "12a", "1.5" and a missing argument do not.
        const int id = (a.empty() ? QString() : a[0].AsString()).toInt(&ok);
        if (!ok)
            throw EOrmelError(QStringLiteral("\"%1\" is not a valid integer value").arg(a.empty() ? QString() : a[0].AsString()));
        // the card of the object, its register asked from the server, as the main window opens it by ID; the
        // opener answers nothing, the function 0
        ShowObjectCard(id, 0, 1);
        AResult = Variant(int32_t(0));
    }
    // The picture to draw on arrives as AImage and not in AArgs; without one the answer is false
    // and nothing is encoded.
    if (is("GenQRCode"))
        AResult
            = Variant(AImage ? GenQRCode(a.empty() ? QString() : a[0].AsString(), I(a, 1), I(a, 2), I(a, 3), *AImage) : false);
    // Names outside this list leave before Padeg() is called, so the other functions never cause
    // the library to load. A new declension function has to be listed here as well, or its branch
    // below is not reached.
    static const char* const declension[] = {"FioPadegSex", "FioPadeg", "DoljPadeg", "GetOfficePadeg", "GetAppointmentPadeg",
        "GetFIOPadeg", "GetFIOPadegAS", "GetFIOPadegFS", "GetFIOPadegFSAS", "GetIFPadeg", "GetIFPadegFS", "GetNominativePadeg",
        "GetFullAppointmentPadeg", "GetSex", "GetPadegID"};
    bool wantsPadeg = false;
    for (const char* n : declension)
        wantsPadeg = wantsPadeg || is(n);
    if (!wantsPadeg)
        return;
    TPadeg& p = Padeg();
    // Named strings keep the UTF-16 text alive while the library reads it through c_str().
    const std::u16string a0 = W(a, 0), a1 = W(a, 1), a2 = W(a, 2);
    if (is("FioPadegSex") && p.GetFIOPadegFS)
        AResult = Declined([&](char16_t* b, int32_t* l) { return p.GetFIOPadegFS(a0.c_str(), B(a, 1), I(a, 2), b, l); });
    // Takes two library functions: the sex is worked out from the name first, then the same
    // declension runs as for FioPadegSex.
    if (is("FioPadeg") && p.GetFIOPadegFS && p.GetSex) {
        const int32_t sex = p.GetSex(a0.c_str()) != 0 ? 1 : 0; // undetermined (-1) declines as male
        AResult = Declined([&](char16_t* b, int32_t* l) { return p.GetFIOPadegFS(a0.c_str(), sex, I(a, 1), b, l); });
    }
    // Two published names for one library call, with the same arguments.
    if ((is("DoljPadeg") || is("GetAppointmentPadeg")) && p.GetAppointmentPadeg)
        AResult = Declined([&](char16_t* b, int32_t* l) { return p.GetAppointmentPadeg(a0.c_str(), I(a, 1), b, l); });
    if (is("GetOfficePadeg") && p.GetOfficePadeg)
        AResult = Declined([&](char16_t* b, int32_t* l) { return p.GetOfficePadeg(a0.c_str(), I(a, 1), b, l); });
    if (is("GetFIOPadeg") && p.GetFIOPadeg)
        AResult = Declined(
            [&](char16_t* b, int32_t* l) { return p.GetFIOPadeg(a0.c_str(), a1.c_str(), a2.c_str(), B(a, 3), I(a, 4), b, l); });
    if (is("GetFIOPadegAS") && p.GetFIOPadegAS)
        AResult = Declined(
            [&](char16_t* b, int32_t* l) { return p.GetFIOPadegAS(a0.c_str(), a1.c_str(), a2.c_str(), I(a, 3), b, l); });
    if (is("GetFIOPadegFS") && p.GetFIOPadegFS)
        AResult = Declined([&](char16_t* b, int32_t* l) { return p.GetFIOPadegFS(a0.c_str(), B(a, 1), I(a, 2), b, l); });
    if (is("GetFIOPadegFSAS") && p.GetFIOPadegFSAS)
        AResult = Declined([&](char16_t* b, int32_t* l) { return p.GetFIOPadegFSAS(a0.c_str(), I(a, 1), b, l); });
    // The first name comes before the last name here, the reverse of GetFIOPadeg, as the declared
    // signature has it.
    if (is("GetIFPadeg") && p.GetIFPadeg)
        AResult = Declined([&](char16_t* b, int32_t* l) { return p.GetIFPadeg(a0.c_str(), a1.c_str(), B(a, 2), I(a, 3), b, l); });
    if (is("GetIFPadegFS") && p.GetIFPadegFS)
        AResult = Declined([&](char16_t* b, int32_t* l) { return p.GetIFPadegFS(a0.c_str(), B(a, 1), I(a, 2), b, l); });
    if (is("GetNominativePadeg") && p.GetNominativePadeg)
        AResult = Declined([&](char16_t* b, int32_t* l) { return p.GetNominativePadeg(a0.c_str(), b, l); });
    if (is("GetFullAppointmentPadeg") && p.GetFullAppointmentPadeg)
        AResult
            = Declined([&](char16_t* b, int32_t* l) { return p.GetFullAppointmentPadeg(a0.c_str(), a1.c_str(), I(a, 2), b, l); });
    // The number returned is the answer itself and not a status, so it does not go through
    // Declined; -1 reaches the report as "undetermined".
    if (is("GetSex") && p.GetSex)
        AResult = Variant(int32_t(p.GetSex(a0.c_str())));
    if (is("GetPadegID") && p.GetPadegID)
        AResult = Variant(int32_t(p.GetPadegID(a0.c_str())));
}

// Each false return comes before AImage is assigned, so a failed call leaves the caller's picture
// as it was.
bool GenQRCode(const QString& AText, int AEncodingType, int AQuietZone, int AErrorCorrection, QImage& AImage)
{
    const QByteArray text = AText.toUtf8();
    // Checked on the UTF-8 bytes. The correction ordinal must be 0 to 3, since it is added to an
    // enum value next, and a negative quiet zone would shrink the picture below the code's width.
    if (text.isEmpty() || AErrorCorrection < 0 || AErrorCorrection > 3 || AQuietZone < 0)
        return false;
    // The four levels follow each other in libqrencode's enum: 0 gives L, 1 gives M, 2 gives Q and
    // 3 gives H.
    const QRecLevel level = static_cast<QRecLevel>(QR_ECLEVEL_L + AErrorCorrection);
    (void)AEncodingType; // the text always goes as UTF-8 bytes
    // Version 0 lets the library choose the smallest symbol that fits the text. The result is null
    // when encoding fails, for example on a text too long for a QR code; otherwise QRcode_free
    // releases it on every return.
    std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(text.size(), reinterpret_cast<const unsigned char*>(text.constData()), 0, level), &QRcode_free);
    if (!code)
        return false;
    // The quiet zone is counted in modules and added on both sides, one pixel per module: a code
    // 21 wide with a zone of 4 gives a picture 29 pixels wide.
    const int side = code->width + 2 * AQuietZone;
    AImage = QImage(side, side, QImage::Format_Mono);
    AImage.setColor(0, qRgb(255, 255, 255));
    AImage.setColor(1, qRgb(0, 0, 0));
    // QImage does not clear its pixels when created; filling with index 0 makes the whole picture
    // white, quiet zone included, so the loop sets only black modules.
    AImage.fill(0);
    // The modules lie row by row, one byte each, and the lowest bit alone tells black from white;
    // the other bits describe the module's role, hence the mask. With a zone of 4, module (0, 0)
    // lands on pixel (4, 4).
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                AImage.setPixel(x + AQuietZone, y + AQuietZone, 1);
    return true;
}

// The correction level is the last parameter here but precedes the image in GenQRCode; keep the
// two orders apart when editing either call.
bool GetQRCodeBitmap(const QString& AText, int AEncoding, int AQuietZone, QImage& AImage, int AErrorCorrection)
{
    return GenQRCode(AText, AEncoding, AQuietZone, AErrorCorrection, AImage);
}

} // namespace ormel::client::services
