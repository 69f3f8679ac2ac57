/*
 * Unpacks a fixed-size binary record about a land parcel, shows it in a read-only window and
 * imports chosen fields into the database. Init decodes the bytes and ShowForm fills the controls
 * and attaches the plug-ins; the import button opens a second, modal window with the same record
 * and the same three IDs. Those IDs decide whether the import goes to a land object or to an
 * object of a lease. After a successful server call the card that is open for it is read again.
 */
#include "client/integrations/RosReestrLandData.h"

#include "client/forms/FormDecl.h"

#include "client/forms/WindowRegistration.h"
#include "client/plugins/PluginForms.h"
#include "client/plugins/PluginManager.h"
#include "client/services/core/CardInterfaces.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/TempDataSets.h"
#include "client/services/exports/MapLinks.h"
#include "client/services/exports/OutsideLibraries.h"
#include "core/OrmelError.h"
#include "db/Field.h"
#include "ui/Dialogs.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstring>

namespace ormel::client::integrations {

ORMEL_REGISTER_WINDOW(TRosReestrLandDataFrm, &TRosReestrLandDataFrm::Init);

namespace {

// Field offsets and sizes of the record (a length byte, then the characters).
struct TText {
    // Size includes the length byte, so a field holds at most Size - 1 characters. kCadNum with
    // offset 0 and size 19 has its length at 0 and up to 18 characters from 1 to 18; kStatus
    // starts at 19.
    int Offset, Size;
};
// The fields follow one another without gaps up to byte 609: the address, for example, runs from
// 32 to 287 and the area starts at 288. Bytes 610 to 615 are unused, which puts kActual on a
// multiple of 8. Changing one size shifts the fields after it.
constexpr TText kCadNum {0, 19}, kStatus {19, 5}, kAddress {32, 256}, kCategory {328, 13}, kUtilCode {341, 13},
    kUtilByDoc {354, 256};
// Each of these is the start of an eight-byte double; dates are stored as day numbers in the same
// form.
constexpr int kDateCreate = 24, kArea = 288, kAreaUnit = 296, kCadCost = 304, kCadUnit = 312, kDateCost = 320, kActual = 616,
              kOnlineActual = 624;

// The length byte is limited to the field's size, so a wrong one cannot pull in the next field's
// bytes. It is read as unsigned because a long address has lengths above 127, which a signed char
// would make negative.
QString ShortString(const QByteArray& ABytes, TText AField)
{
    const int length = std::min<int>(static_cast<unsigned char>(ABytes[AField.Offset]), AField.Size - 1);
    QStringDecoder decode("windows-1251");
    return decode(ABytes.mid(AField.Offset + 1, length));
}

// Text beyond Size - 1 bytes is cut. Windows-1251 uses one byte per character, so the cut cannot
// split one, and the largest length, 255, still fits in the length byte.
void PutShortString(QByteArray& ABytes, TText AField, const QString& AText)
{
    QStringEncoder encode("windows-1251");
    QByteArray bytes = encode(AText);
    bytes.truncate(AField.Size - 1);
    ABytes[AField.Offset] = char(bytes.size());
    std::memcpy(ABytes.data() + AField.Offset + 1, bytes.constData(), size_t(bytes.size()));
}

double Number(const QByteArray& ABytes, int AOffset)
{
    double v = 0;
    // Copied bytewise because the array gives no promise of alignment for a double at this
    // address.
    std::memcpy(&v, ABytes.constData() + AOffset, sizeof v);
    return v;
}

void PutNumber(QByteArray& ABytes, int AOffset, double AValue)
{
    std::memcpy(ABytes.data() + AOffset, &AValue, sizeof AValue);
}

QString DateText(TDateTime ADate)
{
    return IsEmptyRosReestrDate(ADate) ? QString() : ADate.ToQDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Uses Russian number format whatever the system's locale is: 12.5 with the rouble suffix gives
// "12,50р.". The area goes through here too, with an empty suffix.
QString Money(double AValue, const QString& ASuffix)
{
    return QLocale(QLocale::Russian).toString(AValue, 'f', 2) + ASuffix;
}

// The reference's name with the code in brackets; the bare code when the book lacks it.
QString CodeName(const QString& ATable, const QString& ACode)
{
    // Without a code there is nothing to look up, so the query is spared.
    if (ACode.isEmpty())
        return ACode;
    try {
        // A table name cannot be a query parameter, so it is placed in the text; the callers pass
        // fixed names. The code comes from the record and is therefore bound as a parameter.
        auto ds = services::CreateTempDataSet(
            QStringLiteral("SELECT Name FROM %1 WHERE upper(Code) = upper(:Code)").arg(ATable), true);
        ds->Params().Add(QStringLiteral("Code")).SetValue(Variant(ACode));
        ds->Open();
        if (!ds->IsEmpty())
            return ds->FieldByName(QStringLiteral("Name")).AsString() + QStringLiteral(" (") + ACode + QLatin1Char(')');
    } catch (const std::exception&) {
        // the names are a help only; the code stays as it came
    }
    return ACode;
}

} // namespace

// The unit arrives as a number, and the leading zeros of its code have to be restored: 55 becomes
// "055", the form ShowForm compares with.
QString TRosReestrObjData::AreaUnitCode() const
{
    return QStringLiteral("%1").arg(qRound(AREA_UNIT), 3, 10, QLatin1Char('0'));
}

QString TRosReestrObjData::CadUnitCode() const
{
    return QStringLiteral("%1").arg(qRound(CAD_UNIT), 3, 10, QLatin1Char('0'));
}

// The exact size is checked first, since the reads below use fixed offsets. Data of another length
// throws and no partly filled record is returned.
TRosReestrObjData DecodeRosReestrObjData(const QByteArray& ABytes)
{
    if (ABytes.size() != kRosReestrObjDataSize)
        throw EOrmelError(
            QStringLiteral("Данные публичной кадастровой карты имеют неверный размер (%1 байт)").arg(ABytes.size()));
    TRosReestrObjData d;
    d.CAD_NUM = ShortString(ABytes, kCadNum);
    d.PARCEL_STATUS = ShortString(ABytes, kStatus);
    d.DATE_CREATE = TDateTime(Number(ABytes, kDateCreate));
    d.OBJECT_ADDRESS = ShortString(ABytes, kAddress);
    d.AREA_VALUE = Number(ABytes, kArea);
    d.AREA_UNIT = Number(ABytes, kAreaUnit);
    d.CAD_COST = Number(ABytes, kCadCost);
    d.CAD_UNIT = Number(ABytes, kCadUnit);
    d.DATE_COST = TDateTime(Number(ABytes, kDateCost));
    d.CATEGORY_TYPE = ShortString(ABytes, kCategory);
    d.UTIL_CODE = ShortString(ABytes, kUtilCode);
    d.UTIL_BY_DOC = ShortString(ABytes, kUtilByDoc);
    d.ACTUAL_DATE = TDateTime(Number(ABytes, kActual));
    d.ONLINE_ACTUAL_DATE = TDateTime(Number(ABytes, kOnlineActual));
    return d;
}

// Counterpart of the decoder, using the same offset table. The zero-filled buffer leaves the
// unused ends of the texts and the gap before kActual as zero bytes. Texts too long for their
// field come back shortened after a round trip.
QByteArray EncodeRosReestrObjData(const TRosReestrObjData& AData)
{
    QByteArray b(kRosReestrObjDataSize, '\0');
    PutShortString(b, kCadNum, AData.CAD_NUM);
    PutShortString(b, kStatus, AData.PARCEL_STATUS);
    PutNumber(b, kDateCreate, AData.DATE_CREATE.Value());
    PutShortString(b, kAddress, AData.OBJECT_ADDRESS);
    PutNumber(b, kArea, AData.AREA_VALUE);
    PutNumber(b, kAreaUnit, AData.AREA_UNIT);
    PutNumber(b, kCadCost, AData.CAD_COST);
    PutNumber(b, kCadUnit, AData.CAD_UNIT);
    PutNumber(b, kDateCost, AData.DATE_COST.Value());
    PutShortString(b, kCategory, AData.CATEGORY_TYPE);
    PutShortString(b, kUtilCode, AData.UTIL_CODE);
    PutShortString(b, kUtilByDoc, AData.UTIL_BY_DOC);
    PutNumber(b, kActual, AData.ACTUAL_DATE.Value());
    PutNumber(b, kOnlineActual, AData.ONLINE_ACTUAL_DATE.Value());
    return b;
}

// Surrounding spaces are ignored. A code not listed here gives an empty string, so the status
// field stays blank.
QString GetStatusName(const QString& ACode)
{
    const QString c = ACode.trimmed();
    if (c == QLatin1String("01"))
        return QStringLiteral("Ранее учтенный");
    if (c == QLatin1String("05"))
        return QStringLiteral("Временный (Удостоверен)");
    if (c == QLatin1String("06"))
        return QStringLiteral("Учтенный");
    if (c == QLatin1String("07"))
        return QStringLiteral("Снят с учета");
    if (c == QLatin1String("08"))
        return QStringLiteral("Аннулированный");
    return {};
}

// The limit follows from day 2: 1900 has 365 days, so 1 January 1901 is 2 + 365 = 367. Day 366,
// the last of 1900, counts as empty and 367 is the first real date.
bool IsEmptyRosReestrDate(TDateTime ADate)
{
    // day 2 is 1 January 1900; anything before 1901 is no date, as is a value without whole days
    return ADate.Value() < 367.0 || int(ADate.Value()) == 0;
}

// Passes a missing date to the server as null, so the record's filler value is not stored as a
// real day.
Variant RosReestrDateValue(TDateTime ADate)
{
    return IsEmptyRosReestrDate(ADate) ? Variant::Null() : Variant(ADate);
}

// ---- the data window ----

TRosReestrLandDataFrm::TRosReestrLandDataFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("RosReestrLandDataFrm"));
    setWindowTitle(QStringLiteral("Данные сервиса публичной кадастровой карты Росреестра"));
    using namespace forms;
    using Self = TRosReestrLandDataFrm;
    // the controls go by their names, as the plug-ins reach them
    static const TNode kLayout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(KadNumEdit), "", QStringLiteral("Кадастровый номер участка")),
                    Field(ORMEL_MEMBER(CreateDateEdit), "", QStringLiteral("Дата постановки на ГКУ:")),
                    Field(ORMEL_MEMBER(StateEdit), "", QStringLiteral("Статус")),
                    Field(ORMEL_MEMBER(AdrEdit), "", QStringLiteral("Адрес")),
                    Field(ORMEL_MEMBER(SEdit), "", QStringLiteral("Площадь")).CaptionAs(ORMEL_MEMBER(SLabel)),
                    Field(ORMEL_MEMBER(CadCostEdit), "", QStringLiteral("Кадастровая стоимость"))
                        .CaptionAs(ORMEL_MEMBER(KadCostLabel)),
                    Field(ORMEL_MEMBER(CostDateEdit), "", QStringLiteral("Дата утверждения кадастровой стоимости")),
                    Field(ORMEL_MEMBER(CategoryCodeEdit), "", QStringLiteral("Категория земель")),
                    Field(ORMEL_MEMBER(VidIspCodeEdit), "", QStringLiteral("Вид использования")),
                    Field(ORMEL_MEMBER(RazrIspEdit), "", QStringLiteral("Разрешенное использование")),
                    Field(ORMEL_MEMBER(ActualDateEdit), "", QStringLiteral("Дата выгрузки сведений из ГКН:")),
                    Field(ORMEL_MEMBER(OnlineActualDateEdit), "", QStringLiteral("Дата изменения сведений в ГКН:")),
                })
                .Tight(),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(YandexMapBtn), QStringLiteral("Карта"))
                        .WithHint(QStringLiteral("Показать на карте (Яндекс.Карты)")),
                    Button(ORMEL_MEMBER(KadMapBtn), QStringLiteral("Кадастровая карта")),
                    Stretch(),
                    Button(ORMEL_MEMBER(ImportBtn), QStringLiteral("Импорт")),
                    Button(ORMEL_MEMBER(ExitBtn), QStringLiteral("Закрыть")),
                })
                .Tight(),
        });
    // The control members are used from here on, so the layout has to be built before the loops
    // and connections below.
    Build(*this, kLayout, this);
    for (QLineEdit* e : {KadNumEdit, CreateDateEdit, StateEdit, AdrEdit, SEdit, CadCostEdit, CostDateEdit, CategoryCodeEdit,
             VidIspCodeEdit, RazrIspEdit, ActualDateEdit, OnlineActualDateEdit})
        e->setReadOnly(true);
    // Disabled by hand at first, because textChanged fires on a change and the field starts empty.
    // Filling in a number in ShowForm then enables the button.
    KadMapBtn->setEnabled(false);
    connect(KadNumEdit, &QLineEdit::textChanged, this, [this](const QString& t) { KadMapBtn->setEnabled(!t.isEmpty()); });
    connect(KadMapBtn, &QPushButton::clicked, this, [this] {
        QString url;
        // The address is opened when the call reports success; otherwise the click has no effect.
        if (services::GetRosreestrMapUrl(KadNumEdit->text(), url))
            services::CheckSettings().OpenWithDefaultApp(url);
    });
    connect(YandexMapBtn, &QPushButton::clicked, this, [this] { services::ShowAdrOnYandexMap(AdrEdit->text()); });
    connect(ImportBtn, &QPushButton::clicked, this, [this] { ImportBtnClick(); });
    connect(ExitBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Handed to the plug-in host in ShowForm. As a child of the window it is deleted with it.
    RegisteredActions = new QObject(this);
    RegisteredActions->setObjectName(QStringLiteral("RegisteredActions"));
    resize(560, 420);
    Loaded();
}

// Plug-ins are detached here while the window and its host still exist; the host, being a member,
// is destroyed after this body. Without a host none were attached.
TRosReestrLandDataFrm::~TRosReestrLandDataFrm()
{
    if (FPluginHost) {
        try {
            plugins::GetPluginManager().UnInitFormPlugins(this);
        } catch (...) {
            // the manager is gone with the program
        }
    }
}

// The contract lists the IDs as lease object, lease, object, while ShowForm takes them in the
// reverse order. All three are plain integers, so the compiler would not notice a swap.
bool TRosReestrLandDataFrm::Init(const Variant& AData, int AArObjID, int AArendaID, int AObjID)
{
    ShowForm(DecodeRosReestrObjData(AData.AsBytes()), AObjID, AArendaID, AArObjID);
    return true;
}

// Keeps the record and the IDs for the import window and fills the fields from them. It can be
// called again: the texts are replaced, while the plug-in host is made once.
void TRosReestrLandDataFrm::ShowForm(const TRosReestrObjData& ARosReestrData, int AObjID, int AArendaID, int AArObjID)
{
    FData = ARosReestrData;
    FObjID = AObjID;
    FArendaID = AArendaID;
    FArObjID = AArObjID;
    KadNumEdit->setText(FData.CAD_NUM);
    AdrEdit->setText(FData.OBJECT_ADDRESS);
    SEdit->setText(Money(FData.AREA_VALUE, {}));
    CadCostEdit->setText(Money(FData.CAD_COST, QStringLiteral("р.")));
    CategoryCodeEdit->setText(CodeName(QStringLiteral("SpKatZem"), FData.CATEGORY_TYPE));
    VidIspCodeEdit->setText(CodeName(QStringLiteral("SpLComNazn"), FData.UTIL_CODE));
    RazrIspEdit->setText(FData.UTIL_BY_DOC);
    StateEdit->setText(GetStatusName(FData.PARCEL_STATUS));
    CreateDateEdit->setText(DateText(FData.DATE_CREATE));
    CostDateEdit->setText(DateText(FData.DATE_COST));
    ActualDateEdit->setText(DateText(FData.ACTUAL_DATE));
    OnlineActualDateEdit->setText(DateText(FData.ONLINE_ACTUAL_DATE));
    // A unit is named just for the codes recognised here, 055 for area and 383 for cost. With
    // another code the label stays without a unit, so the figure is not shown under a wrong one.
    SLabel->setText(
        QStringLiteral("Площадь") + (FData.AreaUnitCode() == QLatin1String("055") ? QStringLiteral(" (кв.м.)") : QString()));
    KadCostLabel->setText(QStringLiteral("Кадастровая стоимость")
        + (FData.CadUnitCode() == QLatin1String("383") ? QStringLiteral(" (руб.)") : QString()));
    // the simple-form plug-ins join the window before it is shown
    if (!FPluginHost && services::HasServices()) {
        // The host is stored before the plug-ins are attached, so the destructor detaches them
        // even if attaching fails halfway.
        FPluginHost = std::make_unique<plugins::TPluginSimpleFormHost>(
            plugins::TPluginSimpleSite {this, RegisteredActions, QStringLiteral("TRosReestrLandDataFrm")});
        try {
            plugins::GetPluginManager().InitFormPlugins(this, FPluginHost->Intf<IOPSimpleForm>(), plugins::pbSimple);
        } catch (const std::exception&) {
            // a plug-in that fails is reported by the manager; the window works without it
        }
    }
}

void TRosReestrLandDataFrm::ImportBtnClick()
{
    // The window can live on the stack because it is shown modally: ShowForm returns after it has
    // been closed.
    TImportRosReestrLandDataFrm import(this);
    import.ShowForm(FData, FObjID, FArendaID, FArObjID);
}

// ---- the import window ----

TImportRosReestrLandDataFrm::TImportRosReestrLandDataFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("ImportRosReestrLandDataFrm"));
    setWindowTitle(QStringLiteral("Импорт данных"));
    using namespace forms;
    using Self = TImportRosReestrLandDataFrm;
    // The members whose names end in Edit are check boxes in this window, one for each thing that
    // can be imported.
    static const TNode kLayout = Panel(TLayout::Vertical,
        {
            Button(ORMEL_MEMBER(DescriptEdit), QStringLiteral("Разрешенное использование")),
            Button(ORMEL_MEMBER(CadCostEdit), QStringLiteral("Кадастровая стоимость")),
            Button(ORMEL_MEMBER(SEdit), QStringLiteral("Площадь")),
            Button(ORMEL_MEMBER(KatZemEdit), QStringLiteral("Категория земель")),
            Button(ORMEL_MEMBER(CadCostToDogEdit), QStringLiteral("Кадастровая стоимость в договоры объекта")),
            Panel(TLayout::Horizontal,
                {Stretch(), Button(ORMEL_MEMBER(StartBtn), QStringLiteral("Выполнить")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Отмена"))})
                .Tight(),
        });
    Build(*this, kLayout, this);
    connect(StartBtn, &QPushButton::clicked, this, [this] {
        // Exceptions must not escape into Qt's event loop, so they end here as a message. EAbort
        // is a silent cancel. In both cases the window stays open for another try.
        try {
            StartBtnClick();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QString::fromUtf8(e.what()));
        }
    });
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::reject);
    Loaded();
}

// Sets the choices to suit the target. With an object ID the boxes are visible and ticked, apart
// from the one for contracts. Without it area, category and contracts are hidden, and cost is
// ticked if both lease IDs are given. Kept apart from ShowForm, so the choices can be set up
// without opening the window.
void TImportRosReestrLandDataFrm::Prepare(const TRosReestrObjData& ARosReestrData, int AObjID, int AArendaID, int AArObjID)
{
    FData = ARosReestrData;
    FObjID = AObjID;
    FArendaID = AArendaID;
    FArObjID = AArObjID;
    const bool land = FObjID != 0;
    SEdit->setVisible(land);
    KatZemEdit->setVisible(land);
    CadCostToDogEdit->setVisible(land);
    DescriptEdit->setChecked(land);
    SEdit->setChecked(land);
    KatZemEdit->setChecked(land);
    CadCostEdit->setChecked(land || (FArendaID != 0 && FArObjID != 0));
    // Copying the cost into the object's contracts changes further records, so the user has to ask
    // for it.
    CadCostToDogEdit->setChecked(false);
}

void TImportRosReestrLandDataFrm::ShowForm(const TRosReestrObjData& ARosReestrData, int AObjID, int AArendaID, int AArObjID)
{
    Prepare(ARosReestrData, AObjID, AArendaID, AArObjID);
    ShowModal();
}

// Builds the list the server receives, with each name between semicolons: usage and area ticked
// give ";Descript;S;". With nothing ticked the string is empty, which StartBtnClick tests for.
// isHidden reports boxes hidden by Prepare, whereas isVisible would also be false for the others
// before the window is shown.
QString TImportRosReestrLandDataFrm::UsedFields() const
{
    QString list;
    const std::pair<QCheckBox*, const char*> boxes[]
        = {{DescriptEdit, "Descript;"}, {CadCostEdit, "CadCost;"}, {SEdit, "S;"}, {KatZemEdit, "KatZem;"}};
    for (const auto& [box, name] : boxes) {
        // a hidden box does not apply to a lease object
        if (!box->isChecked() || box->isHidden())
            continue;
        if (list.isEmpty())
            list = QStringLiteral(";");
        list += QString::fromLatin1(name);
    }
    return list;
}

// Same format as UsedFields, for the one field that can go into contracts.
QString TImportRosReestrLandDataFrm::DogUsedFields() const
{
    return CadCostToDogEdit->isChecked() && !CadCostToDogEdit->isHidden() ? QStringLiteral(";CadCost;") : QString();
}

namespace {

// Finds the open card the import belongs to. The object ID comes first, as in StartBtnClick. The
// result can be null, which both callers check, and the card is not owned here.
services::ICard* AskingCard(int AObjID, int AArendaID)
{
    services::TOpenCards& cards = services::OpenCards();
    if (AObjID != 0)
        return cards.LandCard;
    if (AArendaID != 0)
        return cards.LArCard;
    return nullptr;
}

} // namespace

// True means the import may go on: no card, nothing unsaved, or the user agreed and saving worked.
// Edits must be stored beforehand, because the card is read again after the import.
bool TImportRosReestrLandDataFrm::SaveAskingCard()
{
    services::ICard* card = AskingCard(FObjID, FArendaID);
    if (!card || !card->HasUnsavedChanges())
        return true;
    const int answer
        = ui::MessageDlgButtons(QStringLiteral("Карточка содержит несохраненные изменения!\r\nДля выполнения импорта "
                                               "необходимо сохранить выполненные изменения.\r\rСохранить изменения?"),
            ui::miConfirmation, {QStringLiteral("Да"), QStringLiteral("Отмена")}, 1);
    // Answer 1 is the first button, "Да". A refused or failed save stops the import.
    return answer == 1 && card->Save();
}

// Reads again the parts of the card that the ticked fields affect, so the rest keeps its state.
// The conditions follow the check boxes, which is why this must run before the window is used for
// another record.
void TImportRosReestrLandDataFrm::RefreshAskingCard()
{
    services::ICard* card = AskingCard(FObjID, FArendaID);
    if (!card)
        return;
    // A data set that is missing or was not opened has nothing on screen to renew and is skipped.
    auto refresh = [](db::TDataSet* ADataSet) {
        if (ADataSet && ADataSet->Active())
            services::RefreshDataSet(ADataSet, true);
    };
    if (FObjID != 0) {
        if (DescriptEdit->isChecked() || KatZemEdit->isChecked() || SEdit->isChecked() || CadCostEdit->isChecked())
            refresh(card->CDS());
        if (KatZemEdit->isChecked())
            refresh(card->Detail(QStringLiteral("KatZem")));
        // This detail is renewed for a change of area as well as of cost.
        if (SEdit->isChecked() || CadCostEdit->isChecked())
            refresh(card->Detail(QStringLiteral("Koef")));
        if (CadCostEdit->isChecked())
            refresh(card->Detail(QStringLiteral("Cost")));
    } else {
        if (DescriptEdit->isChecked())
            refresh(card->CDS());
        if (CadCostEdit->isChecked())
            refresh(card->Detail(QStringLiteral("ArObjCDS_")));
    }
}

// Runs the import: save the card, collect the fields, call the server procedure for the kind of
// target, report, refresh and close. An exception from the server leaves through the click
// handler, so the window then stays open.
void TImportRosReestrLandDataFrm::StartBtnClick()
{
    if (!SaveAskingCard())
        return;
    const QString used = UsedFields(), dogUsed = DogUsedFields();
    // Passed as the last argument of the call and read afterwards as the server's message.
    Variant resStr {QString()};
    Variant code;
    auto& server = services::Services().AppServer();
    if (FObjID != 0) {
        // For an object either list is enough, so updating just the contracts is allowed.
        if (used.isEmpty() && dogUsed.isEmpty()) {
            ui::ShowErrorMsg(QStringLiteral("Необходимо указать импортируемые поля!"));
            return;
        }
        code = server.Call(QStringLiteral("ImportRosReestrLandDataIntoObj"), int32_t(FObjID), used,
            RosReestrDateValue(FData.ACTUAL_DATE), Variant(FData.AREA_VALUE), Variant(FData.CAD_COST),
            RosReestrDateValue(FData.DATE_COST), Variant(FData.UTIL_BY_DOC), Variant(FData.CATEGORY_TYPE), dogUsed, resStr);
    } else if (FArendaID != 0 && FArObjID != 0) {
        // The contract list is not looked at here, since its box is hidden for a lease.
        if (used.isEmpty()) {
            ui::ShowErrorMsg(QStringLiteral("Необходимо указать импортируемые поля!"));
            return;
        }
        // The lease procedure takes cost, its date and the permitted usage; area and category are
        // not sent, matching the hidden boxes.
        code = server.Call(QStringLiteral("ImportRosReestrLandDataIntoDog"), int32_t(FArendaID), int32_t(FArObjID), used,
            Variant(FData.CAD_COST), RosReestrDateValue(FData.DATE_COST), Variant(FData.UTIL_BY_DOC), resStr);
    } else {
        // With neither an object nor a complete pair of lease IDs there is no target, so the
        // window closes without a server call.
        accept();
        return;
    }
    // An empty result counts as 0 and so ends up in the error branch below.
    const int result = code.IsEmptyOrNull() ? 0 : code.AsInteger();
    const QString text = resStr.IsEmptyOrNull() ? QString() : resStr.AsString();
    if (result == 1)
        ui::ShowInfoMsg(text);
    else if (result == 2)
        ui::ShowWarningMsg(text);
    else
        ui::ShowErrorMsg(text);
    // Results 1 and 2, plain success and success with a warning, both renew the card. After
    // another result it is left as it is.
    if (result == 1 || result == 2)
        RefreshAskingCard();
    accept();
}

} // namespace ormel::client::integrations
