/*
 * Runs the dialog that imports payment documents from outside files into the payment journal. The
 * schemes are read once in Init; afterwards the chosen scheme and the chosen files constrain each
 * other through masks, SchemeChanged dropping files that do not fit and OfferSchemes dropping
 * schemes that do not fit, with FOffering silencing the combo box while its list is rebuilt. The
 * OK button leads to RunImport, which checks the scheme and files, fills the caller's journal with
 * rows under temporary keys, asks for confirmation of the files it parses and saves the journal
 * together with an operation record. A failure or refusal before that save cancels the pending
 * rows of all files and gives 0. After a save the base is asked for the totals, and the protocol
 * and the automatic distribution follow if ticked.
 */
#include "client/payments/ImportPlatForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/CardSave.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/money/OperationJournals.h"
#include "client/services/money/PaymentRuns.h"
#include "client/services/rights/Registers.h"
#include "client/startup/GlobalInfo.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "ui/EmptyDate.h"
#include "ui/FileDialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <thread>

namespace ormel::client::payments {

ORMEL_REGISTER_WINDOW(TImportPlatFrm, &TImportPlatFrm::Init);

namespace {

// Stands for "no date" in the date editor, which has to hold some date. SetRunDate writes it and
// RunDate turns it back into a null QDate.
const QDate kNoDate(1900, 1, 1);

// A missing field and a null one both come back as an empty string, so callers cannot tell the two
// apart.
QString Text(db::TDataSet& AData, const char* AField)
{
    db::TField* f = AData.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Missing and null both give 0. Where null must stay distinct from 0, the field is tested
// directly, as ReadImportSchemes does for SpPlatState_ID.
int Int(db::TDataSet& AData, const char* AField)
{
    db::TField* f = AData.FindField(QString::fromLatin1(AField));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// For fields that a dataset may lack: absence is silently accepted here, while the required ones
// go through FieldByName.
void SetIfPresent(db::TDataSet& AData, const char* AField, const Variant& AValue)
{
    if (db::TField* f = AData.FindField(QString::fromLatin1(AField)))
        f->SetValue(AValue);
}

// Turns a parsed value into one a journal field takes. Dates keep their type; whatever else is not
// null travels as text, so a number 42 arrives as "42" and its conversion is left to the field.
Variant ValueOf(const QVariant& AValue)
{
    if (!AValue.isValid() || AValue.isNull())
        return Variant::Null();
    if (AValue.typeId() == QMetaType::QDate)
        return Variant(TDateTime::FromQDate(AValue.toDate()));
    return Variant(AValue.toString());
}

} // namespace

// -- schemes ---------------------------------------------------------------------------------------

bool TImportSchemeRow::HasElement(const QString& AName) const
{
    // The stored name is trimmed but AName is not, and case counts, so callers must pass the exact
    // dictionary name without outer blanks.
    for (const TElement& e : Elements)
        if (e.Name.trimmed() == AName)
            return true;
    return false;
}

// The scheme's own mask wins; otherwise the type decides. With an empty FileMask, type "excel "
// becomes "EXCEL" and gives "*.xls*", which takes both .xls and .xlsx. Any other type ends as "*",
// a value OfferSchemes treats specially.
QString TImportSchemeRow::Mask() const
{
    if (!FileMask.trimmed().isEmpty())
        return FileMask.trimmed();
    const QString t = Type.trimmed().toUpper();
    if (t == QLatin1String("EXCEL"))
        return QStringLiteral("*.xls*");
    if (t == QLatin1String("DBF"))
        return QStringLiteral("*.dbf");
    return QStringLiteral("*");
}

// Loads the schemes and their elements with two queries and joins them in memory, which spares a
// query per scheme. The result keeps the order of the first query, by name and then by ID, and the
// combo box shows it that way.
std::vector<TImportSchemeRow> ReadImportSchemes()
{
    std::vector<TImportSchemeRow> r;
    auto schemes = services::CreateTempDataSet(
        QStringLiteral("Select f.Id, f.Name, f.Type, f.pazd, f.Up, f.Down, f.Data, f.Data_Format, f.WithoutStr, f.DelSubStr, "
                       "f.SpPlatState_ID, f.FileMask From formulaImp f Order By f.Name, f.Id"));
    // Maps a scheme's ID to its index in r. An index stays right when push_back moves the rows to
    // new memory, which a pointer would not.
    std::map<int, size_t> at;
    for (schemes->First(); !schemes->Eof(); schemes->Next()) {
        TImportSchemeRow s;
        s.ID = Int(*schemes, "Id");
        s.Name = Text(*schemes, "Name");
        s.Type = Text(*schemes, "Type");
        s.Separator = Text(*schemes, "pazd");
        s.Up = Int(*schemes, "Up");
        s.Down = Int(*schemes, "Down");
        s.Data = Text(*schemes, "Data");
        s.DataFormat = Text(*schemes, "Data_Format");
        s.WithoutStr = Text(*schemes, "WithoutStr");
        s.DelSubStr = Text(*schemes, "DelSubStr");
        // Left unset when the base holds null, so that RunImport can skip the state instead of
        // writing 0 into the documents.
        if (db::TField* f = schemes->FindField(QStringLiteral("SpPlatState_ID")); f && !f->IsNull())
            s.SpPlatState_ID = Variant(int32_t(f->AsInteger()));
        s.FileMask = Text(*schemes, "FileMask");
        at[s.ID] = r.size();
        r.push_back(std::move(s));
    }
    // The left join keeps an element whose dictionary entry is gone; it then has an empty name,
    // and HasElement will not find it under a real one. Sorting by Poz_el within a scheme gives
    // its elements in column order.
    auto elements = services::CreateTempDataSet(
        QStringLiteral("Select s.ID_Form, s.ID_elem, s.Poz_el, s.Length_el, s.PozLen_el, p.Name From Svz s "
                       "Left Join Params p On p.ID = s.ID_elem Order By s.ID_Form, s.Poz_el, s.ID"));
    for (elements->First(); !elements->Eof(); elements->Next()) {
        const auto it = at.find(Int(*elements, "ID_Form"));
        // Elements whose scheme was not among the rows read above are passed over.
        if (it == at.end())
            continue;
        r[it->second].Elements.push_back({Int(*elements, "ID_elem"), Int(*elements, "Poz_el"), Int(*elements, "Length_el"),
            Int(*elements, "PozLen_el"), Text(*elements, "Name")});
    }
    return r;
}

// Compares the bare file name, without its folder, and ignores case. The converted wildcard is
// anchored at both ends, so "*.dbf" takes "PAY.DBF" but refuses "pay.dbf.bak".
bool FileMatchesMask(const QString& AFileName, const QString& AMask)
{
    const QRegularExpression re(
        QRegularExpression::wildcardToRegularExpression(AMask.trimmed()), QRegularExpression::CaseInsensitiveOption);
    return re.match(QFileInfo(AFileName).fileName()).hasMatch();
}

// Takes the first eight characters as year, month and day: "20240315_bank.txt" gives 15 March
// 2024. A shorter name, or digits that form no real date such as "20241301", throws with the
// file's name in the message; DateFromName catches it and shows a warning.
QDate DateFromFileName(const QString& AFileName)
{
    const QString name = QFileInfo(AFileName).fileName();
    const QDate d = QDate::fromString(name.left(8), QStringLiteral("yyyyMMdd"));
    if (name.size() < 8 || !d.isValid())
        throw EOrmelError(QStringLiteral("Имя файла \"") + name + QStringLiteral("\" не начинается с даты в формате ГГГГММДД"));
    return d;
}

// -- the window ------------------------------------------------------------------------------------

const forms::TDialogDecl& TImportPlatFrm::Declaration()
{
    using namespace forms;
    using Self = TImportPlatFrm;
    // Built on the first call and shared by later ones, so nothing belonging to a single window
    // may go in here. Settings of one window are made in the constructor after BuildForm.
    static const TDialogDecl d {.Caption = QStringLiteral("Импорт платежных документов из внешнего файла"),
        .Body = {
            Field(ORMEL_MEMBER(UserNameEdit), "", QStringLiteral("Имя пользователя:")),
            Field(ORMEL_MEMBER(SchemeCombo), "", QStringLiteral("Схема импорта:")),
            Row(QStringLiteral("Имя файла(ов):"),
                {Custom(ORMEL_MEMBER(FileNameEdit)).WithStretch(1), Button(ORMEL_MEMBER(FileBtn), QStringLiteral("..."))}),
            Row(QStringLiteral("Дата поступления:"),
                {Custom(ORMEL_MEMBER(DateEdit)), Button(ORMEL_MEMBER(ClearDateBtn), QStringLiteral("Очистить")),
                    Button(ORMEL_MEMBER(TodayBtn), QStringLiteral("Сегодня")), Stretch()}),
            Field(ORMEL_MEMBER(DateSourceLabel), "", QStringLiteral("Получение даты:")),
            Custom(ORMEL_MEMBER(DateHintLabel)),
            Field(ORMEL_MEMBER(PrimEdit), "", QStringLiteral("Примечание:")),
            Button(ORMEL_MEMBER(ProtocolCB), QStringLiteral("Показать протокол операции")),
            Button(ORMEL_MEMBER(PlatDogCB), QStringLiteral("Выполнить автоматическое распределение")),
        },
        .OkCaption = QStringLiteral(" Пуск"),
        .CancelCaption = QStringLiteral(" Закрыть"),
        .MinWidth = 620};
    return d;
}

TImportPlatFrm::TImportPlatFrm(QWidget* AParent)
    : TDialogForm(Declaration(), AParent)
{
    setObjectName(QStringLiteral("ImportPlatFrm"));
    // Must come before the lines below, which use the widgets it creates from the declaration.
    BuildForm();
    UserNameEdit->setReadOnly(true);
    FileNameEdit->setReadOnly(true);
    FileBtn->setMaximumWidth(30);
    DateEdit->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    DateEdit->setCalendarPopup(true);
    ui::AllowEmptyDate(DateEdit, kNoDate);
    DateHintLabel->setWordWrap(true);
    PrimEdit->setMaximumHeight(70);
    ProtocolCB->setChecked(true);
    PlatDogCB->setChecked(true);
    SetRunDate({});

    // Clearing and refilling the list also changes the current index. FOffering keeps those
    // changes from running SchemeChanged against a half-built list; the code that fills the list
    // calls it afterwards where needed.
    QObject::connect(SchemeCombo, &QComboBox::currentIndexChanged, this, [this] {
        if (!FOffering)
            SchemeChanged();
    });
    QObject::connect(FileBtn, &QPushButton::clicked, this, [this] { FileBtnClick(); });
    QObject::connect(ClearDateBtn, &QPushButton::clicked, this, [this] { SetRunDate({}); });
    QObject::connect(TodayBtn, &QPushButton::clicked, this, [this] { SetRunDate(QDate::currentDate()); });
}

TImportPlatFrm::~TImportPlatFrm() = default;

// Takes over the caller's journal dataset without owning it, so the dataset must outlive the
// window's use of it. The unnamed parameters are ignored. AOperID is used as the ID of the scheme
// to preselect; 0 and -1 both mean that none was given, and then the last one saved in the INI
// file is tried.
bool TImportPlatFrm::Init(
    QString ACaption, int AReestr, int, int, int AOperID, int, int, bool, QString, QString, QString, db::TDataSet* ADataSet)
{
    if (!ACaption.isEmpty())
        setWindowTitle(ACaption);
    UNPReestr = AReestr;
    ppJournalCDS = ADataSet;
    PlatOper_ID = 0;
    UserNameEdit->setText(GlobalInfo().UserName);
    Schemes = ReadImportSchemes();
    FOffering = true;
    SchemeCombo->clear();
    // The blank first entry carries 0, which Current reads as no scheme chosen.
    SchemeCombo->addItem(QString(), 0);
    for (const TImportSchemeRow& s : Schemes)
        SchemeCombo->addItem(s.Name, s.ID);
    SchemeCombo->setCurrentIndex(0);
    FOffering = false;
    int initial = AOperID;
    if (!GlobalInfo().Files.OrmelIni.isEmpty()) {
        QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("ImportPlat"));
        if (initial == 0 || initial == -1)
            initial = ini.value(QStringLiteral("Formula_ID"), 0).toInt();
        ProtocolCB->setChecked(ini.value(QStringLiteral("ProtocolCB"), true).toBool());
        PlatDogCB->setChecked(ini.value(QStringLiteral("PlatDogCB"), true).toBool());
    }
    // Both branches end in SchemeChanged, because the signal was muted above and the date controls
    // still have to be set for the starting scheme.
    if (initial != 0 && initial != -1)
        ChooseScheme(initial);
    else
        SchemeChanged();
    return true;
}

// Answers for two names and gives an empty Variant for others. Both answers rest on PlatOper_ID,
// which stays 0 until an import has been saved.
Variant TImportPlatFrm::WindowValue(const QString& AName) const
{
    if (AName == QLatin1String("OperID"))
        return Variant(int32_t(PlatOper_ID));
    if (AName == QLatin1String("StartFlag"))
        return Variant(PlatOper_ID != 0);
    return Variant();
}

// The pointer leads into Schemes and is good until Init fills that list again. Null means the
// blank entry is selected, so callers must test it.
const TImportSchemeRow* TImportPlatFrm::Current() const
{
    const int id = SchemeCombo->currentData().toInt();
    for (const TImportSchemeRow& s : Schemes)
        if (s.ID == id && id != 0)
            return &s;
    return nullptr;
}

// An ID that is not in the list, such as a scheme deleted since the settings were saved, falls
// back to the blank entry. The explicit call to SchemeChanged is needed because no signal comes
// when the index is already the right one.
void TImportPlatFrm::ChooseScheme(int AID)
{
    const int at = SchemeCombo->findData(AID);
    SchemeCombo->setCurrentIndex(at < 0 ? 0 : at);
    SchemeChanged();
}

// Treats the whole year 1900 as empty, not just the marker date: 15.06.1900 gives a null date,
// 01.01.1901 is the earliest one accepted.
QDate TImportPlatFrm::RunDate() const
{
    const QDate d = DateEdit->date();
    return d <= kNoDate || d.year() <= 1900 ? QDate() : d;
}

void TImportPlatFrm::SetRunDate(const QDate& ADate)
{
    DateEdit->setDate(ADate.isValid() ? ADate : kNoDate);
}

// Derives DateImpType from the scheme's text: 1 takes the date from the file's contents, 2 from
// the file's name, 3 from the user, and 0 means no known source, where the date can still be typed
// in. RunImport and DateFromName depend on this number, so it has to be refreshed whenever the
// scheme changes.
void TImportPlatFrm::SchemeChanged()
{
    const TImportSchemeRow* s = Current();
    const QString source = s ? s->Data.trimmed().toUpper() : QString();
    DateSourceLabel->setText(source);
    if (source == QStringLiteral("ИЗ ФАЙЛА")) {
        DateImpType = 1;
        DateEdit->setEnabled(false);
        DateHintLabel->setText(QStringLiteral("Дата платежей устанавливается из файла платежного документа."));
    } else if (source == QStringLiteral("ИЗ НАЗВАНИЯ")) {
        DateImpType = 2;
        DateEdit->setEnabled(false);
        DateHintLabel->setText(QStringLiteral(
            "Дата поступления платежей устанавливается автоматически на основе имени файла импорта. Имя файла импорта "
            "должно начинаться с даты в формате \"ГГГГММДД\" (где \"ГГГГ\" - год (4 символа), \"ММ\" - месяц (2 символа), "
            "\"ДД\" - день (2 символа))."));
    } else if (source == QStringLiteral("ВРУЧНУЮ")) {
        DateImpType = 3;
        DateEdit->setEnabled(true);
        DateHintLabel->setText(QStringLiteral("Дата платежей устанавливается вручную."));
    } else {
        DateImpType = 0;
        DateEdit->setEnabled(true);
        DateHintLabel->clear();
    }
    ClearDateBtn->setEnabled(DateEdit->isEnabled());
    TodayBtn->setEnabled(DateEdit->isEnabled());
    // a chosen file the scheme's mask refuses is dropped
    if (s)
        for (const QString& file : Files)
            if (!FileMatchesMask(file, s->Mask())) {
                // Files must be emptied before OfferSchemes, which may call SchemeChanged again:
                // with no files left the inner call finds nothing to refuse and the recursion
                // ends. The break is equally needed, since clearing the list invalidates the
                // loop's iterators.
                Files.clear();
                FileNameEdit->clear();
                OfferSchemes();
                break;
            }
    DateFromName();
}

// Does nothing unless the date comes from the file's name. Then a missing file or an unreadable
// name empties the date, so no date of an earlier file stays behind. The first file alone decides,
// which suffices because OfferSchemes withholds such schemes when several files are chosen.
void TImportPlatFrm::DateFromName()
{
    if (DateImpType != 2)
        return;
    if (Files.isEmpty()) {
        SetRunDate({});
        return;
    }
    try {
        SetRunDate(DateFromFileName(Files.first()));
    } catch (const std::exception& e) {
        services::ShowWarning(QStringLiteral("Ошибка определения даты платежа\r\n\r\n") + QString::fromUtf8(e.what()));
        SetRunDate({});
    }
}

// Rebuilds the scheme list to fit the chosen files; with no files all schemes are offered. Returns
// true if it has already run SchemeChanged, and with it DateFromName, so that the caller need not
// repeat it. False means the entry was blank before and still is.
bool TImportPlatFrm::OfferSchemes()
{
    const int chosen = SchemeCombo->currentData().toInt();
    std::vector<const TImportSchemeRow*> offered;
    for (const TImportSchemeRow& s : Schemes) {
        bool ok = true;
        if (!Files.isEmpty()) {
            // One run has one date, so a scheme that reads it from the file's name cannot serve
            // several files.
            if (s.Data.trimmed().toUpper() == QStringLiteral("ИЗ НАЗВАНИЯ") && Files.size() > 1)
                ok = false;
            else if (s.Mask() == QLatin1String("*"))
                ok = false;
            else
                for (const QString& file : Files)
                    ok = ok && FileMatchesMask(file, s.Mask());
        }
        if (ok)
            offered.push_back(&s);
    }
    FOffering = true;
    SchemeCombo->clear();
    SchemeCombo->addItem(QString(), 0);
    for (const TImportSchemeRow* s : offered)
        SchemeCombo->addItem(s->Name, s->ID);
    // A single fitting scheme is chosen without asking, but not when there are no files, where it
    // would merely be the sole scheme in the base. Otherwise the earlier choice is kept if it is
    // still offered, and failing that the blank entry is taken.
    int keep = 0;
    if (offered.size() == 1 && !Files.isEmpty())
        keep = offered.front()->ID;
    else
        for (const TImportSchemeRow* s : offered)
            if (s->ID == chosen)
                keep = chosen;
    const int at = SchemeCombo->findData(keep);
    SchemeCombo->setCurrentIndex(at < 0 ? 0 : at);
    FOffering = false;
    if (keep != chosen || keep != 0) {
        SchemeChanged();
        return true;
    }
    return false;
}

// The edit shows the first file's path even when several are chosen; Files holds the full list
// that the run goes through.
void TImportPlatFrm::SetFiles(const QStringList& AFiles)
{
    Files = AFiles;
    FileNameEdit->setText(Files.isEmpty() ? QString() : QDir::toNativeSeparators(Files.first()));
    if (!OfferSchemes())
        DateFromName();
}

void TImportPlatFrm::FileBtnClick()
{
    DateFromName();
    QString dir;
    if (!GlobalInfo().Files.OrmelIni.isEmpty()) {
        QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
        dir = ini.value(QStringLiteral("ImportPlat/LastDirPath")).toString();
    }
    // The remembered folder may have been removed or lie on a disconnected drive, so the desktop
    // serves instead.
    if (dir.isEmpty() || !QDir(dir).exists())
        dir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    QString filter = QStringLiteral("Все файлы (*.*)");
    if (const TImportSchemeRow* s = Current())
        filter = QStringLiteral("Файлы (") + s->Mask() + QStringLiteral(");;Все файлы (*.*)");
    // Asks again until the files share one extension or the user cancels, which leaves the former
    // choice untouched. Case is ignored: "a.TXT" with "b.txt" passes, "a.txt" with "b.dbf" does
    // not.
    for (;;) {
        const QStringList files = ui::ChooseOpenFiles(this, QStringLiteral("Выберите файл импорта"), dir, filter);
        if (files.isEmpty())
            return;
        const QString suffix = QFileInfo(files.first()).suffix().toLower();
        bool same = true;
        for (const QString& f : files)
            same = same && QFileInfo(f).suffix().toLower() == suffix;
        if (same) {
            SetFiles(files);
            return;
        }
        services::ShowTitledMessage(
            QStringLiteral("Выбор файлов"), QStringLiteral("Все выбранные файлы должны быть одного типа!"));
    }
}

// A run that gave 0 returns false and leaves the settings unsaved at this point, so the user can
// correct the input and start again.
bool TImportPlatFrm::OkBtnClick()
{
    PlatOper_ID = RunImport();
    if (PlatOper_ID == 0)
        return false;
    SaveSettings();
    return true;
}

void TImportPlatFrm::closeEvent(QCloseEvent* AEvent)
{
    SaveSettings();
    TDialogForm::closeEvent(AEvent);
}

// Called after a successful run and again on closing. The current directory is set back to the
// program's folder first, even when there is no INI file to write. LastDirPath is left as it was
// if no file is chosen.
void TImportPlatFrm::SaveSettings()
{
    QDir::setCurrent(QCoreApplication::applicationDirPath());
    if (GlobalInfo().Files.OrmelIni.isEmpty())
        return;
    QSettings ini(GlobalInfo().Files.OrmelIni, QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("ImportPlat"));
    ini.setValue(QStringLiteral("Formula_ID"), SchemeCombo->currentData().toInt());
    ini.setValue(QStringLiteral("ProtocolCB"), ProtocolCB->isChecked());
    ini.setValue(QStringLiteral("PlatDogCB"), PlatDogCB->isChecked());
    if (!Files.isEmpty())
        ini.setValue(QStringLiteral("LastDirPath"), QFileInfo(Files.first()).absolutePath());
}

// -- the run ---------------------------------------------------------------------------------------

namespace {

// A stop of the run: its message was shown already, or it is the cause the run reports.
struct EStop : EOrmelError {
    using EOrmelError::EOrmelError;
};

QString SumText(const Currency& ASum)
{
    return QString::number(ASum.ToDouble(), 'f', 2);
}

// A statement's documents in chunks of this many, read on up to three threads while the journal
// takes the chunks before: the reading and the journal's filling overlap.
constexpr int kChunkRows = 2000;
// Leaves one core to the window's thread and stays within 1 to 3: 2 cores give 1 reader, 4 give 3,
// 16 still give 3. An unknown count is reported as 0, which becomes -1 and is raised to 1.
int Readers()
{
    return std::clamp(int(std::thread::hardware_concurrency()) - 1, 1, 3);
}

// The documents a file gives, by its kind, chunk after chunk; ARows learns the file's rows first.
void ReadImportFile(const QString& APath, const TImportScheme& AParse, const std::function<void(int)>& ARows,
    const std::function<void(TImportResult&)>& ADeliver)
{
    QFile file(APath);
    if (!file.open(QIODevice::ReadOnly))
        throw EOrmelError(QStringLiteral("Файл \"") + APath + QStringLiteral("\" не открывается: ") + file.errorString());
    const QByteArray bytes = file.readAll();
    // A spreadsheet is parsed whole and delivered as one result. Its parse errors are shown here
    // with their own heading before the run is stopped.
    if (AParse.Kind == ifkSpreadsheet) {
        TImportResult r;
        try {
            r = ParsePaymentCells(ReadSpreadsheetCells(bytes), AParse);
        } catch (const std::exception& e) {
            services::ShowError(QStringLiteral("Ошибка чтения файла импорта\r\n\r\n") + QString::fromUtf8(e.what()));
            throw EStop(QStringLiteral("Operation aborted"));
        }
        ARows(r.RowsInFile);
        ADeliver(r);
        return;
    }
    const TPaymentTextReader reader(DecodePaymentFile(bytes), AParse);
    // The row count has to go out before the first chunk: it creates the progress dialog that the
    // delivery callback uses without a null test.
    ARows(reader.Rows());
    reader.Read(kChunkRows, Readers(), ADeliver);
}

} // namespace

// Returns the new operation's ID, or 0 if nothing was saved. The checks come first and touch no
// dataset; from the try block on, an exception leads to one place that undoes the pending changes.
int TImportPlatFrm::RunImport()
{
    const TImportSchemeRow* s = Current();
    if (!s) {
        services::ShowError(QStringLiteral("Схема импорта не выбрана!"));
        SchemeCombo->setFocus();
        return 0;
    }
    const bool ed108 = s->IsED108();
    // A scheme for which IsED108 holds has its files stored whole rather than parsed here, so
    // neither elements nor a date are demanded of it.
    if (!ed108) {
        if (!s->HasElement(QStringLiteral("Дата платежа")) && !s->HasElement(QStringLiteral("Дата уведомления"))) {
            services::ShowError(QStringLiteral(
                "В схеме импорта не определен источник даты платежа. Должен быть определен либо источник даты платежа, либо "
                "уведомления для автоматического поиска и заполнения даты платежа"));
            return 0;
        }
        if (!s->HasElement(QStringLiteral("Сумма платежа"))) {
            services::ShowError(QStringLiteral("В схеме импорта не определен источник СУММЫ платежа. Это обязательный параметр"));
            return 0;
        }
        // With type 1 the date comes from within the file, so an empty date is fine there; the
        // other types need one before the run starts.
        if (!RunDate().isValid() && DateImpType != 1) {
            services::ShowError(QStringLiteral("Не определена дата поступления платежей!"));
            DateEdit->setFocus();
            DateEdit->selectAll();
            return 0;
        }
    }
    if (Files.isEmpty()) {
        services::ShowError(QStringLiteral("Файлы для импорта не указаны!"));
        FileNameEdit->setFocus();
        return 0;
    }
    // All files are checked before anything is changed, so a missing third file does not surface
    // after two have been read.
    for (const QString& f : Files)
        if (!QFileInfo::exists(f)) {
            services::ShowError(QStringLiteral("Файл \"") + QDir::toNativeSeparators(f) + QStringLiteral("\" не найден!"));
            FileNameEdit->setFocus();
            FileNameEdit->selectAll();
            return 0;
        }
    // The cast gives null both when no journal was passed to Init and when the dataset is of
    // another kind, so one test covers the two.
    auto* journal = dynamic_cast<db::TClientDataSet*>(ppJournalCDS);
    if (!journal) {
        services::ShowError(QStringLiteral("Не определен журнал платежных документов для импорта!"));
        return 0;
    }

    TImportScheme parse;
    parse.Separator = s->Separator.trimmed();
    parse.DataFormat = s->DataFormat;
    parse.WithoutStr = s->WithoutStr;
    parse.DelSubStr = s->DelSubStr.trimmed();
    parse.Up = s->Up;
    parse.Down = s->Down;
    parse.RunDate = RunDate();
    if (!ed108) {
        // The mode is 0 when the date comes from the file, 1 when the run has a date and the
        // scheme places PlatNum or DatePost, and 2 otherwise. A hand-entered date with neither
        // element therefore gives 2.
        parse.DateMode = DateImpType == 1                                                             ? 0
            : (s->HasElement(QStringLiteral("PlatNum")) || s->HasElement(QStringLiteral("DatePost"))) ? 1
                                                                                                      : 2;
        // a scheme places each element once; the dictionary has 49 of them
        for (const TImportSchemeRow::TElement& e : s->Elements)
            if (parse.Elements.size() < 49)
                parse.Elements.push_back({e.Num, e.Poz, e.Length, e.PozLen});
        parse.Kind = TImportScheme::KindOf(s->Type);
    }

    services::THourGlass hourglass;
    auto operations = std::make_unique<TOrmelClientDataSet>();
    auto files = std::make_unique<TOrmelClientDataSet>();
    // Declared outside the try block so that the handler can tell whether an operation had been
    // started, and word its message accordingly.
    int operID = 0;
    auto* base = dynamic_cast<shared::IOrmelBaseDataSet*>(journal);
    // Screen controls stay detached while rows are added, or they would follow each append. The
    // ways out below must pass through restore, which uses the same base test to undo the matching
    // call.
    base ? base->DisableControlsAndEvents() : journal->DisableControls();
    // the fill reads no calculated field of a document before its post
    const bool autoCalc = journal->AutoCalcFields();
    journal->SetAutoCalcFields(false);
    // Puts back the remembered AutoCalcFields value rather than plain true, since the caller may
    // have had it switched off.
    auto restore = [&] {
        journal->SetAutoCalcFields(autoCalc);
        base ? base->EnableControlsAndEvents() : journal->EnableControls();
    };
    // Drops what is pending in the three datasets. The Active tests matter because a failure can
    // come before any of them is open, and files is opened solely for the stored-whole kind.
    auto cancel = [&] {
        if (journal->Active())
            journal->CancelUpdates();
        if (operations->Active())
            operations->CancelUpdates();
        if (files->Active())
            files->CancelUpdates();
    };
    try {
        if (!services::CloneClientDataSet(0, &services::Services().DataSets().ClientDataSet(QStringLiteral("UPlatOperCDS")),
                operations.get(), false, false))
            throw EStop(QStringLiteral("Operation aborted"));
        QString sql = services::GetDataSetSQLText(operations.get());
        // A condition that is never true opens the dataset with its fields but no rows, which is
        // enough for appending one record.
        services::SetDataSetSQL(operations.get(), services::AddWhereToSQL(QStringLiteral("0=1"), sql));
        operations->Open();
        // The key is fetched before anything is saved because the journal rows and stored files
        // must carry it as their reference to the operation.
        operID = services::GetGenValue(QStringLiteral("UPlatOper"), true);
        // Leaves by a plain return, not an exception, so the clean-up of the handler has to be
        // repeated here.
        if (operID == 0) {
            restore();
            cancel();
            services::FreeCDS(operations);
            return 0;
        }
        operations->Append();
        operations->FieldByName(QStringLiteral("ID")).SetAsInteger(operID);
        operations->FieldByName(QStringLiteral("SpPlatOperType_ID")).SetAsInteger(110);
        SetIfPresent(*operations, "Prim", Variant(PrimEdit->toPlainText()));
        SetIfPresent(*operations, "SpReestr_ID", Variant(int32_t(UNPReestr)));
        SetIfPresent(*operations, "SpUNPReestr_ID", Variant(int32_t(UNPReestr)));
        if (ed108) {
            if (!services::CloneClientDataSet(0,
                    &services::Services().DataSets().ClientDataSet(QStringLiteral("UPlatOperFilesTmpCDS")), files.get(), false,
                    false))
                throw EStop(QStringLiteral("Operation aborted"));
            if (files->Params().FindParam(QStringLiteral("Key_ID")))
                files->Params().ParamByName(QStringLiteral("Key_ID")).SetValue(Variant(int32_t(0)));
            files->Open();
        }
        if (!journal->Active())
            journal->Open();

        QStringList names;
        // Temporary keys run downward from -1 and are not reset between files: if the first file
        // gives 3 documents, -1 to -3, the second begins at -4. That keeps them unique within the
        // run and apart from positive keys.
        int total = 0, key = -1;
        for (const QString& path : Files) {
            const QString shortName = QFileInfo(path).fileName();
            if (ed108) {
                QFile raw(path);
                if (!raw.open(QIODevice::ReadOnly))
                    throw EOrmelError(
                        QStringLiteral("Файл \"") + path + QStringLiteral("\" не открывается: ") + raw.errorString());
                files->Append();
                files->FieldByName(QStringLiteral("ID")).SetAsInteger(key--);
                files->FieldByName(QStringLiteral("UPlatOper_ID")).SetAsInteger(operID);
                files->FieldByName(QStringLiteral("Type")).SetAsString(s->Type.trimmed());
                files->FieldByName(QStringLiteral("Name")).SetAsString(path);
                files->FieldByName(QStringLiteral("Body")).SetAsBytes(raw.readAll());
            } else {
                // a long file shows how far it is, and a cancel drops every document read so far
                std::unique_ptr<QProgressDialog> progress;
                int done = 0, rowsInFile = 0, docs = 0;
                Currency importedSum;
                // the journal's fields looked up once a file, not once a document (its fields are many)
                db::TField& id = journal->FieldByName(QStringLiteral("ID"));
                const auto field = [&](const char* AName) { return journal->FindField(QString::fromLatin1(AName)); };
                // Values shared by all documents of the run. An entry whose field the journal
                // lacks is null and is skipped in the fill, and so is the state when the scheme
                // names none.
                const std::pair<db::TField*, Variant> constant[]
                    = {{field("PlatOper_ID"), Variant(int32_t(operID))}, {field("SPReestr_ID"), Variant(int32_t(UNPReestr))},
                        {field("SPUNPReestr_ID"), Variant(int32_t(UNPReestr))}, {field("UPlatOper_ID"), Variant(int32_t(operID))},
                        {s->SpPlatState_ID.IsEmptyOrNull() ? nullptr : field("SpPlatState_ID"), s->SpPlatState_ID}};
                db::TField* summa = field("Summa");
                // Remembers failures too: a name that is missing from the journal or read-only is
                // stored as null, so it is searched for once and then ignored.
                QHash<QString, db::TField*> writable;
                auto writableField = [&](const QString& AName) {
                    auto it = writable.constFind(AName);
                    if (it == writable.constEnd()) {
                        db::TField* f = journal->FindField(AName);
                        it = writable.insert(AName, f && !f->ReadOnly() ? f : nullptr);
                    }
                    return *it;
                };
                // a file's documents name the same columns in the same order, each name one text the
                // parser shares: the field at a place is known again by where its name's text lies, unhashed
                std::vector<std::pair<QString, db::TField*>> atPlace;
                auto fieldAt = [&](size_t APlace, const QString& AName) {
                    // Comparing addresses is sound because atPlace keeps its own QString, which
                    // holds the shared text in memory; the address cannot be reused for another
                    // name meanwhile. If a document names another column at this place, the test
                    // fails and the entry is looked up anew and replaced.
                    if (APlace < atPlace.size() && atPlace[APlace].first.constData() == AName.constData()
                        && atPlace[APlace].first.size() == AName.size())
                        return atPlace[APlace].second;
                    db::TField* f = writableField(AName);
                    if (APlace >= atPlace.size())
                        atPlace.resize(APlace + 1);
                    atPlace[APlace] = {AName, f};
                    return f;
                };
                // Takes one chunk and adds to the file's counters. It uses the dataset and a
                // dialog without any lock, so it relies on chunks being delivered one at a time on
                // the window's thread.
                auto fill = [&](TImportResult& r) {
                    rowsInFile += r.RowsInFile;
                    importedSum = importedSum + r.ImportedSum;
                    docs += int(r.Docs.size());
                    for (TImportedDoc& doc : r.Docs) {
                        // Progress and cancel are looked at once in 500 documents: a file with
                        // 1200 has these checks at 500 and 1000. For a modal dialog setValue also
                        // handles waiting events, which is how a click on the cancel button gets
                        // noticed.
                        if (++done % 500 == 0) {
                            progress->setValue(std::min(done, progress->maximum()));
                            if (progress->wasCanceled())
                                throw EStop(QStringLiteral("Operation aborted"));
                        }
                        journal->Append();
                        id.SetAsInteger(key--);
                        // Order matters here: the shared values go in first, then the sum, then
                        // the document's own fields, so a column read from the file overrides a
                        // shared value of the same field.
                        for (const auto& [f, value] : constant)
                            if (f)
                                f->SetValue(value);
                        if (summa)
                            summa->SetValue(Variant(doc.Summa));
                        size_t place = 0;
                        for (const TDocFields::TEntry& e : doc.Fields)
                            if (db::TField* f = fieldAt(place++, e.Key))
                                f->SetValue(ValueOf(e.Value));
                    }
                };
                ReadImportFile(
                    path, parse,
                    [&](int ARows) {
                        progress = std::make_unique<QProgressDialog>(
                            QStringLiteral("Импорт файла \"") + shortName + QStringLiteral("\"..."), QStringLiteral("Отмена"), 0,
                            ARows, this);
                        progress->setWindowModality(Qt::WindowModal);
                        progress->setMinimumDuration(700);
                    },
                    fill);
                // The progress window is taken down before the question below, so that the two
                // modal windows do not overlap.
                progress->reset();
                progress.reset();
                // Posts the file's last document. The loop never posts the earlier ones itself and
                // counts on the next Append to do so. A file without documents has added no row to
                // post.
                if (docs > 0)
                    journal->Post();
                const QString text = QStringLiteral("Чтение файла \"") + shortName
                    + QStringLiteral("\" прошло успешно.\r\rВсего платежных документов в файле:    ")
                    + QString::number(rowsInFile) + QStringLiteral("\rПлатежных документов импортировано: ")
                    + QString::number(docs) + QStringLiteral("\r                                         на сумму          : ")
                    + SumText(importedSum) + QStringLiteral("\r\rПодтвердите внесение данных в базу!  ");
                // Any answer but the first button stops the whole run, so refusing the second file
                // also discards the documents of a first one already confirmed.
                if (services::AskButtons(text, 3, {QStringLiteral("Да"), QStringLiteral("Нет")}, 1) != 1)
                    throw EStop(QStringLiteral("Operation aborted"));
                total += docs;
            }
            names << QLatin1Char('"') + shortName + QLatin1Char('"');
        }
        // Stored-whole files never add to total, so they are exempt from this test.
        if (total == 0 && !ed108) {
            services::ShowWarning(QStringLiteral("Ни один платежный документ из файлов не импортирован.\rВозможно файлы имеют "
                                                 "некорректную структуру, пусты или все "
                                                 "платежные документы имеют \rнулевую сумму по дебету!"));
            throw EStop(QStringLiteral("Operation aborted"));
        }
        // Names are quoted and joined by commas, as in "a.txt","b.txt". They are known in full
        // only after the loop, which is why the operation's record is posted this late.
        operations->FieldByName(QStringLiteral("FileName")).SetAsString(names.join(QLatin1Char(',')));
        operations->Post();
        // The operation and the rows that refer to its key go out in one call, with the stored
        // files added when there are any.
        std::vector<db::TClientDataSet*> save {operations.get(), journal};
        if (ed108)
            save.push_back(files.get());
        if (!services::ApplyCDSArray(save, 0, 0, operID, 0))
            throw EStop(QStringLiteral("Operation aborted"));
    } catch (const std::exception& e) {
        // Also reached by the deliberate stops, such as a cancel or a refusal. The datasets are
        // cleaned up before the message is shown, since the message waits for the user.
        restore();
        cancel();
        services::FreeCDS(operations);
        services::FreeCDS(files);
        if (operID != 0)
            services::ShowError(QStringLiteral("Ошибка импорта платежных документов. \r\nОперация отменена.\r\n\r\n")
                + QString::fromUtf8(e.what()));
        else
            services::ShowError(QString::fromUtf8(e.what()));
        return 0;
    }
    restore();
    services::FreeCDS(operations);
    services::FreeCDS(files);
    // Has its own handler because the import is already saved: an error in reading the totals is
    // shown, yet the run still counts as done and returns its ID.
    try {
        auto totals = services::CreateTempDataSet(
            QStringLiteral("Select Count(*) As Cnt, Sum(Summa) As Sum From uppJournal Where UPlatOper_ID=")
            + QString::number(operID));
        db::TField* sum = totals->FindField(QStringLiteral("Sum"));
        // The figures come from the base, not from the counters above. A sum over no rows is null
        // in SQL and is shown as 0.00.
        services::ShowInfo(QStringLiteral("Импортировано ") + QString::number(Int(*totals, "Cnt"))
            + QStringLiteral(" документов на общую сумму ") + SumText(sum && !sum->IsNull() ? sum->AsCurrency() : Currency())
            + QStringLiteral(" руб."));
    } catch (const std::exception& e) {
        services::ShowError(QString::fromUtf8(e.what()));
    }
    // Set before the two follow-up steps, so that WindowValue already reports the saved operation
    // while they run.
    PlatOper_ID = operID;
    if (ProtocolCB->isChecked())
        services::ShowPlatOperJournal(UNPReestr, operID, QString(), false, QString());
    if (PlatDogCB->isChecked())
        services::RunAutoPlatDog(UNPReestr, ppJournalCDS, false);
    return operID;
}

} // namespace ormel::client::payments
