/*
 * Small helpers of the service layer, for the most part independent of each other. The
 * report-variable functions work on a list the caller passes in, and CardReportVariables hands out
 * one such list that lives as long as the process. IsReestrEnabled and ReadAppLockTimeOut read
 * shared datasets through Services() and open them on first need, so the services must be set
 * before either is called. CheckFirstUse keeps a memory of its own in front of the settings file.
 */
#include "client/services/core/ServiceUtils.h"

#include "client/foundation/DSUnit.h"
#include "client/services/core/Services.h"
#include "client/services/core/StoredProcs.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "shared/TempQuery.h"
#include "ui/Dialogs.h"
#include "ui/OrmelTreeListCombo.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QSet>
#include <QSettings>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <memory>
#include <openssl/evp.h>

namespace ormel::client::services {

void ClearReportVariables(TReportVariableList& AList)
{
    AList.clear();
}

// A linear search keeps names unique: a known name gets its value replaced in place, a new one
// goes to the end. Names that differ only in case are two entries.
void SetReportVariable(TReportVariableList& AList, const QString& AName, const Variant& AValue)
{
    for (TReportVariable& v : AList)
        if (v.Name == AName) {
            v.Value = AValue;
            return;
        }
    AList.push_back({AName, AValue});
}

// A name that is not in the list and a name stored with Null give the same answer.
Variant GetReportVariable(const TReportVariableList& AList, const QString& AName)
{
    for (const TReportVariable& v : AList)
        if (v.Name == AName)
            return v.Value;
    return Variant::Null();
}

void SetCardReportVariable(TReportVariableList& AList, db::TDataSet* ADataSet, const QString& APrefix, const QString& AFieldName,
    const Variant& ADefault)
{
    // Prefix "Dog" and field "Num" give "CR_DOG_NUM". The list compares names exactly, so a reader
    // has to ask for the upper-case form.
    const QString name = (QStringLiteral("CR_") + APrefix + QLatin1Char('_') + AFieldName).toUpper();
    // ADefault stands in for an empty dataset or a field it does not have. A field that exists but
    // is Null is stored with its own value, not with the default.
    db::TField* f = !IsDataSetEmpty(ADataSet) ? ADataSet->FindField(AFieldName) : nullptr;
    SetReportVariable(AList, name, f ? f->Value() : ADefault);
}

TReportVariableList& CardReportVariables()
{
    static TReportVariableList list;
    return list;
}

bool IDInCommaList(int AID, const QString& AList)
{
    QString list = AList;
    list.remove(QLatin1Char(' '));
    const QString id = QString::number(AID);
    // The four tests are the ID alone, first, in the middle and last. The commas in them keep 5
    // from being found in "15,25", while "15, 5, 7" becomes "15,5,7" and matches on ",5,".
    return list == id || list.startsWith(id + QLatin1Char(',')) || list.contains(QLatin1Char(',') + id + QLatin1Char(','))
        || list.endsWith(QLatin1Char(',') + id);
}

std::vector<int> ParseReestrIDList(const QString& AList)
{
    QString list = AList;
    list.remove(QLatin1Char(' '));
    std::vector<int> r;
    if (list.isEmpty())
        return r;
    QStringList pieces = list.split(QLatin1Char(','));
    // One trailing comma is forgiven: "1,2," gives 1 and 2. In "1,,2" or "1,2,," an empty piece
    // remains, is no integer and raises below.
    if (pieces.size() > 1 && pieces.last().isEmpty())
        pieces.removeLast(); // a trailing comma ends the list
    for (const QString& p : pieces) {
        bool ok = false;
        const int v = p.toInt(&ok);
        if (!ok)
            throw EOrmelError(QStringLiteral("В списке реестров обнаружен недопустимый символ"));
        r.push_back(v);
    }
    return r;
}

QString JoinIntArray(const std::vector<int>& AIDs, const QString& ASeparator)
{
    QStringList parts;
    for (int id : AIDs)
        parts << QString::number(id);
    return parts.join(ASeparator);
}

bool IsReestrEnabled(int AReestrID)
{
    db::TDataSet& cfg = Services().DataSets().DataSet(QStringLiteral("cfgSpTypeCDS"));
    if (!cfg.Active())
        cfg.Open();
    const Variant key = Variant(int32_t(AReestrID));
    if (cfg.Lookup(QStringLiteral("ID"), key, QStringLiteral("ID")).IsEmptyOrNull())
        return false; // no such register (a look-up that finds nothing answers Null)
    const Variant isDel = cfg.Lookup(QStringLiteral("ID"), key, QStringLiteral("IsDel"));
    // A Null mark counts as not deleted; "Y" in either case is what disables a register.
    return isDel.IsNull() || isDel.AsString().compare(QLatin1String("Y"), Qt::CaseInsensitive) != 0;
}

bool CheckReestr61Enabled(int AKind)
{
    // The kind is tested first, so other kinds answer False without opening the settings dataset.
    return (AKind == 1 || AKind == 21) && IsReestrEnabled(61);
}

double RoundToDigits(int ADigits, double AX)
{
    // The two branches treat halves differently: 2.5 to 0 digits gives 2, while 0.25 to 1 digit
    // goes through round(2.5) = 3 and gives 0.3.
    if (ADigits == 0)
        return std::nearbyint(AX); // halves to even, as the processor rounds
    const double f = std::pow(10.0, ADigits);
    return std::round(AX * f) / f;
}

QString CutBetweenMarkers(const QString& AText, const QString& AStartMarker, const QString& AEndMarker, bool ARemoveMarkers)
{
    const qsizetype s = AText.indexOf(AStartMarker);
    if (s < 0)
        return AText;
    // The search starts behind the start marker, so equal start and end markers still find two
    // places. With "<" and ">", "a<b>c" becomes "ac" when the markers go and "a<>c" when they
    // stay. Only the first pair is cut, and a text without both comes back unchanged.
    const qsizetype e = AText.indexOf(AEndMarker, s + AStartMarker.size());
    if (e < 0)
        return AText;
    if (ARemoveMarkers)
        return AText.left(s) + AText.mid(e + AEndMarker.size());
    return AText.left(s + AStartMarker.size()) + AText.mid(e);
}

QString GetSHA512Hex(const QString& AText)
{
    QByteArray bytes;
    bytes.reserve(AText.size());
    // One byte goes in for each UTF-16 unit, so a character outside the basic plane counts as two
    // "?". Another conversion would change the digest of such texts and break comparison with
    // stored ones.
    for (const QChar c : AText)
        bytes.append(c.unicode() > 127 ? '?' : static_cast<char>(c.unicode()));
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.constData(), static_cast<size_t>(bytes.size()), digest, &len, EVP_sha512(), nullptr) != 1)
        throw EOrmelError(QStringLiteral("Подсистема хеширования не доступна"));
    return QByteArray(reinterpret_cast<const char*>(digest), static_cast<qsizetype>(len)).toHex().toUpper();
}

bool CheckFirstUse(const QString& AWindowName)
{
    // a mark once read or written stays for the process: every card's showing read the whole settings file and
    // wrote it back with the same mark
    static QSet<QString> marked;
    const QString key = QStringLiteral("IsFirstUse/") + AWindowName;
    // The settings file is part of the mark, so the same window counts anew when the process turns
    // to another file.
    const QString seen = GlobalInfo().Files.OrmelIni + QChar(0) + key;
    if (marked.contains(seen))
        return false;
    try {
        QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        const bool first = ini.value(key, 0).toInt() == 0;
        if (first) {
            ini.setValue(key, 1);
            ini.sync();
        }
        // The mark is remembered only after the file was read or written without error; otherwise
        // the next call goes to the file again.
        if (ini.status() == QSettings::NoError)
            marked.insert(seen);
        return first;
    } catch (...) {
        return true;
    }
}

bool IsUserGrandAdmin(int /*AUserID*/, bool AWithFlag, bool AGrandAdminFlag)
{
    // the administrator is whom the rights store flags, never an account number
    return AWithFlag && AGrandAdminFlag;
}

void ShowNotImplementedMsg()
{
    ShowInfo(QStringLiteral("Режим в разработке!"));
}

void ShowNoRightsMsg(bool AShow, const QString& AText)
{
    if (AShow)
        ShowWarning(QStringLiteral("У Вас нет прав на выполненение операции.\r\nОбратитесь к администратору!\r\n") + AText);
}

QString KeyboardLayoutText(const QString& ALocaleName)
{
    const QString lang = ALocaleName.left(2).toLower();
    if (lang == QLatin1String("en"))
        return QStringLiteral(" En");
    if (lang == QLatin1String("ru"))
        return QStringLiteral(" Ru");
    if (lang == QLatin1String("uk"))
        return QStringLiteral(" Uk");
    return QStringLiteral(" ??");
}

void ShowKeyboardLayout(QLabel* ALabel, QWidget* ACapsOnImage, QWidget* ACapsOffImage)
{
    if (ALabel) {
        const QInputMethod* im = QGuiApplication::inputMethod();
        ALabel->setText(KeyboardLayoutText(im ? im->locale().name() : QString()));
    }
    if (ACapsOnImage && ACapsOffImage) {
        // Both images take the same place, and exactly one of them is made visible.
        ACapsOffImage->move(ACapsOnImage->pos());
        const bool on = IsCapsLockOn();
        ACapsOnImage->setVisible(on);
        ACapsOffImage->setVisible(!on);
    }
}

int ReadAppLockTimeOut()
{
    db::TDataSet& s = Services().DataSets().DataSet(QStringLiteral("SettingsCDS"));
    if (!s.Active())
        s.Open();
    db::TField* f = s.FindField(QStringLiteral("AppLockTimeOut"));
    // A missing field, an empty dataset and a Null value all read as 0.
    return f && !s.IsEmpty() && !f->IsNull() ? f->AsInteger() : 0;
}

} // namespace ormel::client::services

namespace ormel::client::services {

namespace {

constexpr int kDeleteKey = 46;

} // namespace

void ClearTreeComboOnDelKey(ui::TOrmelDBTreeListCombo* AEditor, int& AKey)
{
    if (AKey == kDeleteKey && AEditor && AEditor->isEnabled())
        AEditor->OrmelProperties().SetKeyValue(Variant::Null());
}

void ClearPopupTreeComboOnDelKey(ui::TOrmelDBTreeListCombo* AEditor, int& AKey)
{
    if (AKey == kDeleteKey && AEditor && AEditor->isEnabled() && !AEditor->ReadOnly)
        AEditor->OrmelProperties().SetKeyValue(Variant::Null());
}

void PlaceFormOnPanel(QWidget* AForm, QWidget* APanel)
{
    if (!AForm || !APanel)
        return;
    if (auto* box = qobject_cast<QGroupBox*>(APanel))
        box->setTitle(QString());
    APanel->setWindowTitle(QString());
    // Changing the parent or the window flags hides a widget in Qt, so the form has to be shown
    // explicitly at the end.
    AForm->setParent(APanel);
    AForm->setWindowFlags(Qt::Widget);
    QLayout* layout = APanel->layout();
    if (!layout)
        layout = new QVBoxLayout(APanel);
    layout->setContentsMargins(0, 0, 0, 0);
    // A repeated call with the same form finds it in the layout and does not add it twice.
    if (layout->indexOf(AForm) < 0)
        layout->addWidget(AForm);
    AForm->setVisible(true);
}

} // namespace ormel::client::services
