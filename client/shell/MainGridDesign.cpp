/*
 * Gives the main page's views their starting layout: which columns are shown, in what order, under
 * which captions and how wide. One constant table holds the rows of all these views;
 * MainGridColumns cuts out the run of rows for a view name, and DesignMainGridView applies that
 * run to the header and the data set's fields. The row order in the table is the column order on
 * screen, and a view's rows must stand together, because the cut ends at the first row of another
 * view. The view needs its model and object name before it is designed.
 */
#include "client/shell/MainGridDesign.h"

#include "db/DataSet.h"
#include "ui/DataSetModel.h"
#include "ui/OrmelGrid.h"

#include <QHeaderView>
#include <algorithm>
#include <iterator>

namespace ormel::client {

namespace {

// Grouped by view, each view's columns in their order.
constexpr TMainGridColumn kColumns[] = {
    {"cxAppartLandDBGrid", "HasChild", "+", 24},
    {"cxAppartLandDBGrid", "ID", "Код", 60},
    {"cxAppartLandDBGrid", "NReestr", nullptr, 110},
    {"cxAppartLandDBGrid", "Reestr", "Реестр", 160},
    {"cxAppartLandDBGrid", "State", "Состояние", 90},
    {"cxAppartLandDBGrid", "Name", "Наименование", 200},
    {"cxAppartLandDBGrid", "FullKNum", "Кадастровый номер", 140},
    {"cxAppartLandDBGrid", "S", "Площадь", 80},
    {"cxAppartLandDBGrid", "Gorod", "Населенный пункт", 120},
    {"cxAppartLandDBGrid", "Street", "Улица", 120},
    {"cxAppartLandDBGrid", "Dom", "Дом", 50},
    {"cxAppartLandDBGrid", "Kv", "Кв.", 50},
    {"cxAppartLandDBGrid", "BalName", nullptr, 180},

    {"cxAppartDBGrid", "HasChild", "+", 24},
    {"cxAppartDBGrid", "ID", "Код", 60},
    {"cxAppartDBGrid", "NReestr", nullptr, 110},
    {"cxAppartDBGrid", "DReestr", "Дата включения в реестр", 100},
    {"cxAppartDBGrid", "Reestr", "Реестр", 150},
    {"cxAppartDBGrid", "State", "Состояние", 90},
    {"cxAppartDBGrid", "Name", "Наименование", 200},
    {"cxAppartDBGrid", "Gorod", "Населенный пункт", 120},
    {"cxAppartDBGrid", "Street", "Улица", 120},
    {"cxAppartDBGrid", "Dom", "Дом", 50},
    {"cxAppartDBGrid", "Kv", "Кв.", 50},
    {"cxAppartDBGrid", "S", "Площадь", 80},
    {"cxAppartDBGrid", "Kadastr", "Кадастровый номер", 140},
    {"cxAppartDBGrid", "BalName", nullptr, 180},

    {"cxLandDBGrid", "HasChild", "+", 24},
    {"cxLandDBGrid", "ID", "Код", 60},
    {"cxLandDBGrid", "NReestr", nullptr, 110},
    {"cxLandDBGrid", "DReestr", "Дата включения в реестр", 100},
    {"cxLandDBGrid", "Reestr", "Реестр", 150},
    {"cxLandDBGrid", "State", "Состояние", 90},
    {"cxLandDBGrid", "FullKNum", "Кадастровый номер", 140},
    {"cxLandDBGrid", "S", "Площадь", 80},
    {"cxLandDBGrid", "KatZem", "Категория земель", 140},
    {"cxLandDBGrid", "Gorod", "Населенный пункт", 120},
    {"cxLandDBGrid", "Street", "Улица", 120},
    {"cxLandDBGrid", "Dom", "Дом", 50},
    {"cxLandDBGrid", "ArName", "Арендатор", 180},
    {"cxLandDBGrid", "BalName", nullptr, 180},

    {"cxUrFizDBGrid", "HasChild", "+", 24},
    {"cxUrFizDBGrid", "ID", "Код", 60},
    {"cxUrFizDBGrid", "INN", "ИНН", 100},
    {"cxUrFizDBGrid", "Name", "Наименование", 200},
    {"cxUrFizDBGrid", "FullName", "Полное наименование", 260},
    {"cxUrFizDBGrid", "OrgF", "Организационно-правовая форма", 120},
    {"cxUrFizDBGrid", "Reestr", "Реестр", 140},
    {"cxUrFizDBGrid", "State", "Состояние", 90},
    {"cxUrFizDBGrid", "Gorod", "Населенный пункт", 120},
    {"cxUrFizDBGrid", "Street", "Улица", 120},
    {"cxUrFizDBGrid", "Dom", "Дом", 50},
    {"cxUrFizDBGrid", "Kv", "Кв.", 50},

    {"cxArendaDbGrid", "HasChild", "+", 24},
    {"cxArendaDbGrid", "ID", "Код", 60},
    {"cxArendaDbGrid", "DogNum", "Номер договора", 100},
    {"cxArendaDbGrid", "DogDat", "Дата договора", 90},
    {"cxArendaDbGrid", "ArDogType", "Вид договора", 160},
    {"cxArendaDbGrid", "State", "Состояние", 90},
    {"cxArendaDbGrid", "ArName", "Арендатор", 220},
    {"cxArendaDbGrid", "INN", "ИНН", 100},
    {"cxArendaDbGrid", "BegDat", "Дата начала", 90},
    {"cxArendaDbGrid", "PlanEndDat", "Дата окончания", 90},
    {"cxArendaDbGrid", "ObjName", "Объект", 180},
    {"cxArendaDbGrid", "Gorod", "Населенный пункт", 120},
    {"cxArendaDbGrid", "Street", "Улица", 120},
    {"cxArendaDbGrid", "Dom", "Дом", 50},
    {"cxArendaDbGrid", "S", "Площадь", 80},
    {"cxArendaDbGrid", "TekArTextSum", "Текущая арендная плата", 140},
    {"cxArendaDbGrid", "BalName", nullptr, 180},

    {"cxLArendaDBGrid", "HasChild", "+", 24},
    {"cxLArendaDBGrid", "ID", "Код", 60},
    {"cxLArendaDBGrid", "DogNum", "Номер договора", 100},
    {"cxLArendaDBGrid", "DogDat", "Дата договора", 90},
    {"cxLArendaDBGrid", "LArDogType", "Вид договора", 160},
    {"cxLArendaDBGrid", "State", "Состояние", 90},
    {"cxLArendaDBGrid", "ArName", "Арендатор", 220},
    {"cxLArendaDBGrid", "INN", "ИНН", 100},
    {"cxLArendaDBGrid", "BegDat", "Дата начала", 90},
    {"cxLArendaDBGrid", "PlanEndDat", "Дата окончания", 90},
    {"cxLArendaDBGrid", "FullKNum", "Кадастровый номер", 140},
    {"cxLArendaDBGrid", "Gorod", "Населенный пункт", 120},
    {"cxLArendaDBGrid", "Street", "Улица", 120},
    {"cxLArendaDBGrid", "S", "Площадь", 80},
    {"cxLArendaDBGrid", "TekArTextSum", "Текущая арендная плата", 140},
    {"cxLArendaDBGrid", "BalName", nullptr, 180},

    {"cxNalogDBGrid", "ID", "Код", 60},
    {"cxNalogDBGrid", "DogNum", nullptr, 110},
    {"cxNalogDBGrid", "DogDat", nullptr, 100},
    {"cxNalogDBGrid", "ArDogType", "Вид договора", 160},
    {"cxNalogDBGrid", "State", "Состояние", 90},
    {"cxNalogDBGrid", "ArName", "Субъект", 220},
    {"cxNalogDBGrid", "Gorod", "Населенный пункт", 120},
    {"cxNalogDBGrid", "Street", "Улица", 120},
    {"cxNalogDBGrid", "Dom", "Дом", 50},
    {"cxNalogDBGrid", "S", "Площадь", 80},

    {"cxLNalogDBGrid", "ID", "Код", 60},
    {"cxLNalogDBGrid", "DogNum", nullptr, 110},
    {"cxLNalogDBGrid", "DogDat", nullptr, 100},
    {"cxLNalogDBGrid", "LArDogType", "Вид договора", 160},
    {"cxLNalogDBGrid", "State", "Состояние", 90},
    {"cxLNalogDBGrid", "ArName", "Субъект", 220},
    {"cxLNalogDBGrid", "FullKNum", "Кадастровый номер", 140},
    {"cxLNalogDBGrid", "S", "Площадь", 80},

    {"cxZalogDBGrid", "ID", "Код", 60},
    {"cxZalogDBGrid", "DogNum", "Номер договора", 100},
    {"cxZalogDBGrid", "DogDat", "Дата договора", 90},
    {"cxZalogDBGrid", "State", "Состояние", 90},
    {"cxZalogDBGrid", "ArName", "Залогодержатель", 220},
    {"cxZalogDBGrid", "BegDat", "Дата начала", 90},
    {"cxZalogDBGrid", "PlanEndDat", "Дата окончания", 90},
    {"cxZalogDBGrid", "SummaOfCollateral", "Сумма залога", 110},
    {"cxZalogDBGrid", "CreditOrganization", "Кредитная организация", 180},

    {"cxLZalogDBGrid", "ID", "Код", 60},
    {"cxLZalogDBGrid", "DogNum", "Номер договора", 100},
    {"cxLZalogDBGrid", "DogDat", "Дата договора", 90},
    {"cxLZalogDBGrid", "State", "Состояние", 90},
    {"cxLZalogDBGrid", "ArName", "Залогодержатель", 220},
    {"cxLZalogDBGrid", "BegDat", "Дата начала", 90},
    {"cxLZalogDBGrid", "PlanEndDat", "Дата окончания", 90},
    {"cxLZalogDBGrid", "SummaOfCollateral", "Сумма залога", 110},
    {"cxLZalogDBGrid", "CreditOrganization", "Кредитная организация", 180},

    {"cxIskDBGrid", "ID", "Код", 60},
    {"cxIskDBGrid", "DeloNum", "Номер дела", 100},
    {"cxIskDBGrid", "BegDat", "Дата", 90},
    {"cxIskDBGrid", "Name", "Наименование", 200},
    {"cxIskDBGrid", "state", "Состояние", 100},
    {"cxIskDBGrid", "Kateg", "Категория", 140},
    {"cxIskDBGrid", "ArName", "Истец", 180},
    {"cxIskDBGrid", "Name_otv", "Ответчик", 180},
    {"cxIskDBGrid", "DogNum", "Номер договора", 100},
    {"cxIskDBGrid", "SumAll", "Сумма иска", 100},
    {"cxIskDBGrid", "EtapName", "Этап", 140},

    {"cxCMCDBGrid", "ID", "Код", 60},
    {"cxCMCDBGrid", "Number", "Номер в очереди", 80},
    {"cxCMCDBGrid", "NReestr", "Реестровый номер", 100},
    {"cxCMCDBGrid", "Citizen", "Гражданин", 220},
    {"cxCMCDBGrid", "State", "Состояние", 100},
    {"cxCMCDBGrid", "Kind", "Вид очереди", 140},
    {"cxCMCDBGrid", "DatIn", "Дата постановки", 90},
    {"cxCMCDBGrid", "DatOut", "Дата снятия", 90},
    {"cxCMCDBGrid", "KatLgot", "Категория", 140},
    {"cxCMCDBGrid", "CitizenAdr", "Адрес", 220},

    {"cxMZKDBGrid", "ID", "Код", 60},
    {"cxMZKDBGrid", "Year", "Год", 50},
    {"cxMZKDBGrid", "PlanMonth", "Месяц", 80},
    {"cxMZKDBGrid", "zkState", "Состояние", 100},
    {"cxMZKDBGrid", "zkForm", "Форма проверки", 120},
    {"cxMZKDBGrid", "SubjName", "Проверяемый субъект", 220},
    {"cxMZKDBGrid", "SubjINN", "ИНН", 100},
    {"cxMZKDBGrid", "PlanBegDat", "Плановое начало", 90},
    {"cxMZKDBGrid", "PlanEndDat", "Плановое окончание", 90},
    {"cxMZKDBGrid", "Inspector", "Инспектор", 160},
    {"cxMZKDBGrid", "zkResult", "Результат", 140},

    {"cxBuildDBGrid", "id", "Код", 60},
    {"cxBuildDBGrid", "Gorod", "Населенный пункт", 130},
    {"cxBuildDBGrid", "Street", "Улица", 140},
    {"cxBuildDBGrid", "Dom", "Дом", 50},
    {"cxBuildDBGrid", "Korpus", "Корпус", 60},
    {"cxBuildDBGrid", "Litera", "Литера", 60},
    {"cxBuildDBGrid", "Build_Year", "Год постройки", 90},
    {"cxBuildDBGrid", "Total_S", "Общая площадь", 100},
    {"cxBuildDBGrid", "KatBuild", "Категория здания", 160},

    {"cxTransferGNGGrid", "ID", "Код", 60},
    {"cxTransferGNGGrid", "TransferTypeName", "Вид перевода", 160},
    {"cxTransferGNGGrid", "State", "Состояние", 100},
    {"cxTransferGNGGrid", "ObjAdr", "Адрес объекта", 220},
    {"cxTransferGNGGrid", "S", "Площадь", 80},
    {"cxTransferGNGGrid", "UrFizName", "Заявитель", 200},
    {"cxTransferGNGGrid", "NDoc", "Номер документа", 100},
    {"cxTransferGNGGrid", "DDoc", "Дата документа", 90},

    {"cxDocsAccountingPropertyDBGrid", "ID", "Код", 60},
    {"cxDocsAccountingPropertyDBGrid", "NDoc", "Номер", 80},
    {"cxDocsAccountingPropertyDBGrid", "DDoc", "Дата", 90},
    {"cxDocsAccountingPropertyDBGrid", "SubjName", "Правообладатель", 220},
    {"cxDocsAccountingPropertyDBGrid", "OUCnt", "Кол-во карт ОУ", 90},
    {"cxDocsAccountingPropertyDBGrid", "TotalSheetsCnt", "Общее кол-во листов", 90},
    {"cxDocsAccountingPropertyDBGrid", "OfficialOtdel", "Структурное подразделение", 160},
    {"cxDocsAccountingPropertyDBGrid", "Prim", "Примечание", 200},

    {"cxRegRosreestrDBGrid", "ID", "Код", 60},
    {"cxRegRosreestrDBGrid", "UFSKKDirectionDat", "Дата направления в УФСКиК", 110},
    {"cxRegRosreestrDBGrid", "PreDeliveryDat", "Дата предв. выдачи документов", 110},
    {"cxRegRosreestrDBGrid", "RequestNum", "Номер заявки", 110},
    {"cxRegRosreestrDBGrid", "ReceiptNum", "Номер расписки", 110},
    {"cxRegRosreestrDBGrid", "Registrator", "Регистратор", 160},
    {"cxRegRosreestrDBGrid", "DogSubj", "Субъекты договоров", 220},
    {"cxRegRosreestrDBGrid", "DogObj", "Договоры", 280},
    {"cxRegRosreestrDBGrid", "Prim", "Примечание", 160},

    {"cxIskMeetingDBGrid", "ID", "Код", 60},
    {"cxIskMeetingDBGrid", "MNum", "Номер", 70},
    {"cxIskMeetingDBGrid", "MDat", "Дата", 90},
    {"cxIskMeetingDBGrid", "ProtocolDat", "Дата протокола", 90},
    {"cxIskMeetingDBGrid", "DirName", "Руководитель", 180},
    {"cxIskMeetingDBGrid", "LeaderName", "Протокол вел", 180},

    {"cxUINDBGrid", "ID", "Код", 60},
    {"cxUINDBGrid", "UIN", "УИН", 190},
    {"cxUINDBGrid", "State", "Состояние", 120},
    {"cxUINDBGrid", "MainState", "Группа состояний", 120},
    {"cxUINDBGrid", "Status", "Статус", 100},
    {"cxUINDBGrid", "Kvitir", "Квитирование", 100},
    {"cxUINDBGrid", "ExportSum", "Сумма начисления", 100},
    {"cxUINDBGrid", "OSumma", "Сумма к квитированию", 100},
    {"cxUINDBGrid", "Dat", "Дата начисления", 90},
    {"cxUINDBGrid", "UnpType", "Вид начисления", 140},
    {"cxUINDBGrid", "DogNum", "Договор", 110},
    {"cxUINDBGrid", "SubjName", "Субъект", 180},
    {"cxUINDBGrid", "KBK", "КБК", 160},
    {"cxUINDBGrid", "ExportDat", "Дата выгрузки", 90},
    {"cxUINDBGrid", "Text_error", "Ответ ГИС ГМП", 200},

    {"cxUIPDBGrid", "ID", "Код", 60},
    {"cxUIPDBGrid", "UIP", "УИП", 220},
    {"cxUIPDBGrid", "UIN", "УИН", 190},
    {"cxUIPDBGrid", "Amount", "Сумма платежа", 100},
    {"cxUIPDBGrid", "OAmount", "Сумма к квитированию", 100},
    {"cxUIPDBGrid", "AccDocNo", "Номер платежного документа", 110},
    {"cxUIPDBGrid", "AccDocDate", "Дата платежного документа", 100},
    {"cxUIPDBGrid", "PayerIdentifier", "Идентификатор плательщика", 150},
    {"cxUIPDBGrid", "PayerName", "Наименование плательщика", 200},
    {"cxUIPDBGrid", "Narrative", "Назначение платежа", 240},
    {"cxUIPDBGrid", "KBK", "КБК", 160},
    {"cxUIPDBGrid", "OKTMO", "ОКТМО", 90},
    {"cxUIPDBGrid", "Bank", "Банк", 160},
    {"cxUIPDBGrid", "BIK", "БИК", 90},

    {"cxCardsDBGrid", "ID", "Код", 60},
    {"cxCardsDBGrid", "Name", "Наименование", 220},
    {"cxCardsDBGrid", "FullName", "Полное наименование", 280},
    {"cxCardsDBGrid", "BegDat", "Дата начала", 90},
    {"cxCardsDBGrid", "EndDat", "Дата окончания", 90},
    {"cxCardsDBGrid", "Prim", "Примечание", 200},
};

} // namespace

// Finds the rows of one view by its exact name, as a slice of the table rather than a copy. The
// slice points into constant data that lives as long as the program, so it may be kept. An unknown
// name gives an empty slice.
std::span<const TMainGridColumn> MainGridColumns(const QString& AViewName)
{
    const auto same = [&](const TMainGridColumn& c) { return AViewName == QLatin1String(c.View); };
    // With no match this is the end of the table; the next search then runs over nothing and also
    // yields the end, so both bounds agree.
    const auto* first = std::find_if(std::begin(kColumns), std::end(kColumns), same);
    // Stops at the first row of another view, so a row placed away from its group would be left
    // out without notice. For cxAppartDBGrid the first row has index 13 and the search stops at
    // index 27, which gives its 14 columns from HasChild to BalName.
    const auto* last = std::find_if_not(first, std::end(kColumns), same);
    return {first, last};
}

// Builds the layout anew on the given view: hides everything, then shows, captions, places and
// sizes the listed columns one by one. A layout the user has arranged is overwritten, so a saved
// one has to be applied afterwards. Nothing here consults the constants or the open item; those
// decisions are made by the functions of MainGridColumns.cpp.
void DesignMainGridView(ui::TOrmelGridDBTableView& AView)
{
    const std::span<const TMainGridColumn> columns = MainGridColumns(AView.objectName());
    // Leaves before the hiding below, so a view without rows in the table keeps the columns it has
    // instead of ending up blank.
    if (columns.empty())
        return;
    ui::TDataSetModel& model = AView.Model();
    QHeaderView& header = *AView.header();
    // Columns the table does not list stay hidden after this. Sections are addressed by logical
    // index, which is the model's column number and does not change when sections are moved.
    for (int c = 0; c < model.columnCount(); ++c)
        header.setSectionHidden(c, true);
    // The next free place on screen. It advances only for a column that was found, so a field the
    // data set lacks leaves no gap: if the third row is skipped, the fourth takes place 2.
    int visual = 0;
    for (const TMainGridColumn& col : columns) {
        const int c = model.ColumnOfField(QString::fromLatin1(col.Field));
        // The table may name fields that the current query does not return; they are passed over
        // and the rest of the layout still applies.
        if (c < 0)
            continue;
        // A null caption keeps the label the field already has. This matters for NReestr in the
        // object and land views and for DogNum and DogDat in cxNalogDBGrid and cxLNalogDBGrid,
        // whose wording AdaptReestrColumns chooses by the open item. The label is set before the
        // width is worked out, because the width allows for the caption.
        if (col.Caption)
            model.Field(c)->SetDisplayLabel(QString::fromUtf8(col.Caption));
        // Must come before the width is measured: Qt gives a size hint of 0 for a hidden section,
        // and the caption would then not count.
        header.setSectionHidden(c, false);
        // moveSection takes screen positions, so the present one is asked for each time, as
        // earlier moves shift the others. With model columns A, B, C and the table order C, A: C
        // moves from 2 to 0, giving C, A, B; A now stands at 1 and is moved to 1, where it stays.
        // Hidden columns drift to the right of the placed ones.
        header.moveSection(header.visualIndex(c), visual++);
        // as wide as its caption and the values read so far (a code of nine digits was cut to "7000…"), a text
        // column at most twice its width: a long name stays cut rather than pushing the others away
        int values = 0;
        // The texts are taken from the model installed in the view, while c was found in the data
        // set's model, so both must number their columns alike.
        const QAbstractItemModel& shown = *AView.model();
        // Measures the first 200 rows at most, to bound the work on a long list; a wider value
        // further down does not count. With no rows loaded, values stays 0 and the caption and the
        // table's width decide.
        for (int r = 0; r < std::min(shown.rowCount(), 200); ++r)
            values = std::max(values, AView.fontMetrics().horizontalAdvance(shown.index(r, c).data().toString()));
        // The 16 pixels leave room around the text, so that a value exactly as wide as its column
        // is not cut. The header's own hint takes over when the caption needs more than the
        // values.
        const int fit = std::max(values + 16, header.sectionSizeHint(c));
        // Keeps the width between the table's figure and twice that figure. For a column of 60,
        // values 70 wide and a hint of 50 give a fit of 86, which is used. For a column of 200,
        // values 900 wide give 916, held to 400. For a column of 50, a fit of 35 is raised to 50.
        // The upper bound holds for long captions too.
        header.resizeSection(c, std::max(col.Width, std::min(fit, 2 * col.Width)));
    }
}

} // namespace ormel::client
