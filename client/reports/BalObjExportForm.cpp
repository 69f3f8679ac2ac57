/*
 * Shows the real-estate objects of one balance holder in a grid and exports the same records to an
 * xlsx workbook. One column table drives both sides: Init takes field captions and visibility from
 * it, WriteWorkbook takes headings and sheet columns. Init has to return true before an export,
 * because it fills the owner, the date and the data set that WriteWorkbook reads. The export walks
 * the very data set the grid shows, so it holds the grid still meanwhile and then returns to the
 * record the user was on.
 */
#include "client/reports/BalObjExportForm.h"

#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/MoneyWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/PlusCellDelegate.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "shared/FileUtils.h"
#include "ui/HourGlass.h"
#include "ui/OrmelGrid.h"

#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>
#include <xlsxwriter.h>

namespace ormel::client::reports {

ORMEL_REGISTER_WINDOW(TBalObjExportFrm, &TBalObjExportFrm::Init);

// Band has three meanings. A null pointer hides the field in the grid and leaves its column
// without a heading, though the value is still exported; an empty string shows the caption alone;
// any other text goes in front of the caption.
const std::vector<TBalObjColumn>& BalObjColumns()
{
    static const char* const kMunSob = "Основание нахождения объекта в муниципальной собственности";
    static const char* const kOsn = "Основание нахождения объекта у юридического лица";
    static const char* const kRemoval = "Основание снятия объекта с баланса юридического лица";
    static const char* const kPravReg = "Сведения о государственной регистрации права муниципальной собственности";
    static const char* const kHozVed = "Сведения о государственной регистрации вещного права (балансодержателя)";
    static const char* const kArh = "Документ об исключении из реестра";
    // Built on the first call and kept until the program ends, so callers may hold the reference.
    // The column numbers have gaps on purpose of the card's layout: after 4 comes 6, after 42
    // comes 45, and the rows below write nothing into the skipped columns.
    static const std::vector<TBalObjColumn> columns = {
        {"ID", "", "КОД", 1},
        {"SpReestr_ID", nullptr, "", 2},
        {"SpPodReestr_ID", nullptr, "", 3},
        {"NReestr", "", "Реестровый номер АИС", 4},
        {"FullName", "", "Наименование объекта недвижимости (здание, помещение, водопровод и др.)", 6},
        {"InvNum", "", "Инвентарный номер", 7},
        {"Adr", "", "Адрес объекта (индекс, район, улица, номер дома)", 8},
        {"PostIndex", "Адрес", "Индекс", 9},
        {"Gorod", "Адрес", "Город", 10},
        {"Rai", "Адрес", "Район", 11},
        {"NP_Prefix", "Адрес", "Населенный пункт (п., рп., с., ст., х.)", 12},
        {"NP_Name", "Адрес", "Населенный пункт (наименование)", 13},
        {"Street_Prefix", "Адрес", "Место (ул., пер., б-р, пр-кт, наб., пл., пр., рзд., туп.,  ш.)", 14},
        {"Street_Name", "Адрес", "Улица", 15},
        {"Dom", "Адрес", "№ дома", 16},
        {"DomDop", "Адрес", "№ дома доп.", 17},
        {"AdrOther", "Местонахождение", "Местонахождение", 18},
        {"BTI_KindDoc", "Сведения БТИ", "Вид документа", 19},
        {"BTI_Organ", "Сведения БТИ", "Орган, принявший решение", 20},
        {"BTI_Number", "Сведения БТИ", "Номер паспорта БТИ", 21},
        {"BTI_Date", "Сведения БТИ", "Дата выдачи", 22},
        {"Nazn", "", "Назначение", 24},
        {"MunSob_KindDoc", kMunSob, "Вид документа", 25},
        {"MunSob_Organ", kMunSob, "Орган, принявший решение", 26},
        {"MunSob_Number", kMunSob, "Номер документа", 27},
        {"MunSob_Date", kMunSob, "Дата документа", 28},
        {"Osn_KindDoc", kOsn, "Вид документа", 30},
        {"Osn_Organ", kOsn, "Орган, принявший решение", 31},
        {"Osn_Number", kOsn, "Номер документа", 32},
        {"Osn_Date", kOsn, "Дата документа", 33},
        {"Removal_KindDoc", kRemoval, "Вид документа", 34},
        {"Removal_Organ", kRemoval, "Орган, принявший решение", 35},
        {"Removal_Number", kRemoval, "Номер документа", 36},
        {"Removal_Date", kRemoval, " Дата документа", 37},
        {"PravReg_Number", kPravReg, "Номер свидетельства", 38},
        {"PravReg_Date", kPravReg, "Дата регистрации", 39},
        {"HozVed", kHozVed, "Вид вещного права", 40},
        {"Osn_RegNumber", kHozVed, "Номер свидетельства", 41},
        {"Osn_RegDate", kHozVed, "Дата регистрации", 42},
        {"S", "Технические характеристики, помещений", "Площадь объекта (здания, помещения) общая (кв. м)", 45},
        {"BalSt", "Стоимость (руб.)", "Балансовая", 55},
        {"OstSt", "Стоимость (руб.)", "Остаточная", 56},
        {"Arh_KindDoc", kArh, "Вид документа", 63},
        {"Arh_Organ", kArh, "Орган, принявший решение", 64},
        {"Arh_Number", kArh, "Номер документа", 65},
        {"Arh_Date", kArh, "Дата документа", 66},
        {"ArhReason", "", "Причина исключения из реестра", 67},
        {"Prim", "", "Примечание", 68},
    };
    return columns;
}

// Builds the controls alone; the grid has no data until Init binds a data set to it.
TBalObjExportFrm::TBalObjExportFrm(QWidget* AParent)
    : ui::TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("TBalObjExportFrm"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    ExportBtn = new QPushButton(QStringLiteral("Экспорт"), this);
    ExportBtn->setObjectName(QStringLiteral("ExportBtn"));
    bar->addWidget(ExportBtn);
    ReestrCB = new QComboBox(this);
    ReestrCB->setObjectName(QStringLiteral("ReestrCB"));
    // The single entry, whose text WriteWorkbook puts into the first cell of the first sheet.
    ReestrCB->addItem(QStringLiteral("Сведения о недвижимом имуществе (здании, помещении, сооружении, объекте незавершенного "
                                     "строительства, воздушном (речном) судне)"));
    bar->addWidget(ReestrCB, 1);
    root->addLayout(bar);
    Grid = new ui::TOrmelGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    GridDBBandedTableView1 = Grid->ActiveView();
    GridDBBandedTableView1->setObjectName(QStringLiteral("GridDBBandedTableView1"));
    GridDBBandedTableView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The handler is a static member, so a plain function pointer is enough and drawing a cell
    // needs no form instance.
    GridDBBandedTableView1->setItemDelegate(
        new services::TPlusCellDelegate(GridDBBandedTableView1, &TBalObjExportFrm::GridDBBandedTableView1CustomDrawCell));
    root->addWidget(Grid, 1);
    // Exceptions must not escape into Qt's event loop, so they stop here. EAbort ends the export
    // without a message; other standard exceptions are shown to the user.
    connect(ExportBtn, &QPushButton::clicked, this, [this] {
        try {
            ExportBtnClick();
        } catch (const EAbort&) {
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    resize(1100, 600);
}

// Defined here and not in the header because the unique_ptr member needs the complete
// TOrmelClientDataSet to delete it, and the header has just a forward declaration.
TBalObjExportFrm::~TBalObjExportFrm() = default;

// Returns false, without loading a list, when the owner set is null, closed or empty. The pointer
// is kept but not owned: the caller has to keep the set alive and on the same record, since
// WriteWorkbook reads the holder's name from it again.
bool TBalObjExportFrm::Init(db::TDataSet* AOwnerCDS)
{
    // Taken once here, so a workbook written later from the same window still bears the day the
    // list was loaded.
    ActualDate = TDateTime::Today();
    OwnerCDS = AOwnerCDS;
    if (!OwnerCDS || !OwnerCDS->Active() || OwnerCDS->IsEmpty())
        return false;
    // A missing FullName field is tolerated and leaves empty quotes in the title.
    db::TField* name = OwnerCDS->FindField(QStringLiteral("FullName"));
    setWindowTitle(
        QStringLiteral("Список объектов, находящихся на балансе \"") + (name ? name->AsString() : QString()) + QLatin1Char('"'));
    ReestrCB->setCurrentIndex(0);
    CDS = std::make_unique<TOrmelClientDataSet>();
    CDS->SetName(QStringLiteral("BalObjExportCDS"));
    CDS->SetRemoteServer(&services::Services().Providers());
    CDS->SetProviderName(QStringLiteral("BalObjExportProv"));
    CDS->SetReadOnly(true);
    // The list is narrowed to the owner's current record by this parameter, which therefore has to
    // be set before the data set is opened below.
    CDS->Params()
        .CreateParam(TFieldType::ftInteger, QStringLiteral("Owner_ID"))
        .SetValue(Variant(int32_t(OwnerCDS->FieldByName(QStringLiteral("ID")).AsInteger())));
    services::OpenDataSetIfClosed(CDS.get(), false, true);
    // A column whose field the provider did not return is skipped. For example BTI_Date gets the
    // label "Сведения БТИ: Дата выдачи", FullName gets its caption alone, and SpReestr_ID is
    // hidden.
    for (const TBalObjColumn& c : BalObjColumns())
        if (db::TField* f = CDS->FindField(QString::fromLatin1(c.Field))) {
            f->SetVisible(c.Band != nullptr);
            const QString band = c.Band ? QString::fromUtf8(c.Band) : QString();
            // the band goes before the caption: the grid has one header row
            f->SetDisplayLabel(
                band.isEmpty() ? QString::fromUtf8(c.Caption) : band + QStringLiteral(": ") + QString::fromUtf8(c.Caption));
        }
    // Bound last, when the fields already carry their labels and visibility.
    GridDBBandedTableView1->SetDataSet(CDS.get());
    return true;
}

namespace {

// Row and column come in 1-based, as the card counts them, while libxlsxwriter counts from zero:
// row 8, column 4 becomes (7, 3), which is cell D8. A null field leaves its cell unwritten.
void WriteCell(lxw_worksheet* ASheet, int ARow, int AColumn, const db::TField& AField, lxw_format* ADate)
{
    if (AField.IsNull())
        return;
    const lxw_row_t r = lxw_row_t(ARow - 1);
    const lxw_col_t c = lxw_col_t(AColumn - 1);
    // The declared type of the field picks the kind of cell, so numbers and dates stay usable in
    // formulas and sorting instead of turning into text.
    switch (AField.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftWideString:
    case TFieldType::ftMemo:
    case TFieldType::ftWideMemo: worksheet_write_string(ASheet, r, c, AField.AsString().toUtf8().constData(), nullptr); break;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftLargeint:
    case TFieldType::ftAutoInc:
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
    // A number in a sheet is a double, so integers, money and decimals all go through AsFloat.
    case TFieldType::ftFMTBcd: worksheet_write_number(ASheet, r, c, AField.AsFloat(), nullptr); break;
    case TFieldType::ftDate:
    case TFieldType::ftDateTime:
    case TFieldType::ftTimeStamp: {
        int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
        const TDateTime v = AField.AsDateTime();
        v.DecodeDate(y, m, d);
        v.DecodeTime(h, mi, s, ms);
        // Milliseconds become a fraction of the second: 30 s and 250 ms give 30.25. The time is
        // stored in the cell even though the date format shows just the day.
        lxw_datetime dt {y, m, d, h, mi, double(s) + ms / 1000.0};
        worksheet_write_datetime(ASheet, r, c, &dt, ADate);
        break;
    }
    default: break; // other kinds leave the card's cell as it is
    }
}

} // namespace

// Fills two sheets, the headings first and then a row for each record. The literal positions given
// straight to the library here are zero-based, unlike those WriteCell takes.
void TBalObjExportFrm::WriteWorkbook(const QString& AFileName)
{
    // The library takes the path as bytes, hence encodeName. The file itself is not written until
    // workbook_close.
    lxw_workbook* book = workbook_new(QFile::encodeName(AFileName).constData());
    if (!book)
        throw EOrmelError(QStringLiteral("Ошибка при формировании файла выгрузки.\r\nНе удалось создать файл ") + AFileName);
    lxw_worksheet* title = workbook_add_worksheet(book, "Карта 1");
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Объекты");
    // Formats belong to the workbook and are freed with it on closing, so they need no cleanup of
    // their own.
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    format_set_text_wrap(bold);
    lxw_format* date = workbook_add_format(book);
    format_set_num_format(date, "dd.mm.yyyy");
    worksheet_write_string(title, 0, 0, ReestrCB->currentText().toUtf8().constData(), bold);
    // the card's heading: holder, date, then the bands (row 6) and captions (row 7) over the rows
    worksheet_write_string(sheet, 1, 4, "Балансодержатель:", bold);
    worksheet_write_string(
        sheet, 1, 5, OwnerCDS->FieldByName(QStringLiteral("FullName")).AsString().toUtf8().constData(), nullptr);
    worksheet_write_string(sheet, 2, 6, "Дата:", bold);
    {
        int y = 0, m = 0, d = 0;
        ActualDate.DecodeDate(y, m, d);
        lxw_datetime dt {y, m, d, 0, 0, 0};
        worksheet_write_datetime(sheet, 2, 7, &dt, date);
    }
    // Indexes 5 and 6 are sheet rows 6 and 7. The band is repeated over each of its columns rather
    // than merged: BTI_Date, column 22, puts the band into V6 and the caption into V7.
    for (const TBalObjColumn& c : BalObjColumns()) {
        if (!c.Band)
            continue;
        worksheet_write_string(sheet, 5, lxw_col_t(c.ExcelColumn - 1), c.Band, bold);
        worksheet_write_string(sheet, 6, lxw_col_t(c.ExcelColumn - 1), c.Caption, bold);
    }
    // The loop below moves the cursor the grid shares, so the current record is remembered by its
    // ID; 0 stands for an empty list.
    const int keepID = CDS->IsEmpty() ? 0 : CDS->FieldByName(QStringLiteral("ID")).AsInteger();
    CDS->DisableControls();
    try {
        // A 1-based sheet row, right under the captions in row 7.
        int r = 8;
        for (CDS->First(); !CDS->Eof(); CDS->Next(), ++r)
            for (const TBalObjColumn& c : BalObjColumns())
                if (db::TField* f = CDS->FindField(QString::fromLatin1(c.Field)))
                    WriteCell(sheet, r, c.ExcelColumn, *f, date);
    } catch (...) {
        // The failure path undoes the same things as the normal one below. The book is closed here
        // too, since that is what frees it; its result is dropped in favour of the exception
        // already on its way.
        services::FindRecordByID(CDS.get(), keepID, QStringLiteral("ID"), false);
        CDS->EnableControls();
        workbook_close(book);
        throw;
    }
    // The record is found again before the controls are enabled, so the grid wakes up on the right
    // row.
    services::FindRecordByID(CDS.get(), keepID, QStringLiteral("ID"), false);
    CDS->EnableControls();
    // Saving happens here, so a full disk or an unwritable path shows up as this result. The book
    // is freed whatever the result and must not be touched afterwards.
    const lxw_error err = workbook_close(book);
    if (err != LXW_NO_ERROR)
        throw EOrmelError(QStringLiteral("Ошибка при формировании файла выгрузки.\r\n") + QString::fromUtf8(lxw_strerror(err)));
}

bool TBalObjExportFrm::GridDBBandedTableView1CustomDrawCell(
    QPainter* APainter, const QStyleOptionViewItem& AOption, const QModelIndex& AIndex)
{
    return services::DrawPlusCellAsIcon(APainter, AOption, AIndex);
}

void TBalObjExportFrm::ExportBtnClick()
{
    ui::HourGlassOn();
    // Turns the hourglass off on every way out, including the exceptions thrown below.
    struct TOff {
        ~TOff() { ui::HourGlassOff(); }
    } off;
    // The file stays on disk after the export, because the application that shows it may still be
    // reading it.
    const QString file = GetTempExportFileName(QStringLiteral(".xlsx"));
    WriteWorkbook(file);
    auto& w = services::MoneyWindows();
    // The opener is a hook that may be unset; that case and a refusal to open end in the same
    // error.
    if (!w.OpenDocument || !w.OpenDocument(file))
        throw EOrmelError(QStringLiteral("Не удалось открыть файл выгрузки ") + file);
}

} // namespace ormel::client::reports
