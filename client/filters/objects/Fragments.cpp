/*
 * Builds the filter panels of the object lists from static criterion tables and turns what the
 * user enters into SQL condition text plus a readable summary. A panel hands its table to the
 * TFilterFragment constructor, which creates the rows and has Place sort them into group boxes and
 * tabs; BuildFilterSQL later goes through the same table, picking rows by their tag and treating
 * the special ones by hand. The address panel also narrows reference books that other windows
 * share, so SaveAdrFilters must run before narrowing starts and RestoreAdrFilters must put the
 * books back. The auction panel holds a documents panel that is created on first use and adds its
 * conditions as a nested Exists.
 */
#include "client/filters/objects/Fragments.h"

#include "client/filters/framework/FilterUtils.h"
#include "client/filters/framework/LookupFilters.h"
#include "client/services/core/Constants.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/StateAuctionSite.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/LookupCombo.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace ormel::client::filters::objects {

namespace {

// The tables and messages hold Cyrillic text as UTF-8 bytes, so they have to pass through here;
// fromLatin1 is enough only for the plain ASCII editor, book and constant names.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// Separates pieces of SQL text. In the debt condition it does more than layout: it ends a "--"
// comment, so the line break must stay.
const QString CRLF = QStringLiteral("\r\n");

// Gives a date as SQL Server reads it whatever the session's language or date order is: 5 March
// 2024 becomes 20240305. The quotes are added by the callers.
QString Ymd(TDateTime ADate)
{
    return ADate.ToQDate().toString(QStringLiteral("yyyyMMdd"));
}

// clang-format off
const TCriterion kAdr[] = {
    {"Адрес", "Тип адреса:", "AdrTypeDBEdit", TKind::Lookup, "AdrTypeZEdit", TOps::R, "Adr.SpAdrType_ID", "Тип адреса", "", "SpAdrTypeCDS"},
    {"Адрес", "Район/поселение:", "AreaDBEdit", TKind::Lookup, "AreaZEdit", TOps::R, "Adr.SpArea_ID", "Район/Поселение", "", "SpAreaCDS"},
    {"Адрес", "Нас. пункт:", "GorodDBEdit", TKind::Lookup, "GorodZEdit", TOps::R, "Adr.SpGorod_ID", "Город", "", "SpGorodCDS"},
    {"Адрес", "Н.п. города:", "NPDBEdit", TKind::Lookup, "NpZEdit", TOps::R, "Adr.SpNp_ID", "Н.пункт", "", "SpNpCDS"},
    {"Адрес", "Район города:", "RaiDBEdit", TKind::Lookup, "RaiZEdit", TOps::R, "Adr.SpRai_ID", "Район", "", "SpRaiCDS"},
    {"Адрес", "Улица:", "StreetDBEdit", TKind::Lookup, "StreetZEdit", TOps::R, "Adr.SpStreet_ID", "Улица", "", "SpStreetCDS"},
    {"Адрес", "Дом:", "DomEdit", TKind::Text, "DomZEdit", TOps::T, "Adr.Dom", "Дом", ""},
    {"Адрес", "Литера:", "LiteraEdit", TKind::Text, "LiteraZEdit", TOps::T, "Adr.Litera", "Литера", ""},
    {"Адрес", "Корпус:", "KorpusEdit", TKind::Text, "KorpusZEdit", TOps::T, "Adr.Korpus", "Корпус", ""},
    {"Адрес", "Квартира:", "KvEdit", TKind::Text, "KvZEdit", TOps::T, "Adr.Kv", "Квартира", ""},
    {"Адрес", "Комната:", "RoomEdit", TKind::Text, "RoomZEdit", TOps::T, "Adr.Room", "Комната", ""},
    {"Адрес", "Адр. ориентир", "AdrOtherEdit", TKind::Text, "AdrOtherZEdit", TOps::T, "Adr.AdrOther", "Адр.ориентир", ""},
    {"Адрес", "Почтовый индекс:", "IndexEdit", TKind::Text, "IndexZEdit", TOps::T, "dbo.Trim(Str(Adr.PostIndex))", "Индекс", ""},
    {"Адрес", "Полный адрес", "FullAdrEdit", TKind::Text, "FullAdrZEdit", TOps::FullAdr, "Adr.FullAdrStr", "Полный адрес", ""},
    {"Адрес", "№ участка", "DopField1Edit", TKind::Text, "DopField1ZEdit", TOps::T, "Adr.DopField1", "№ участка", ""},
    {"Адрес", "Массив:", "DopField2Edit", TKind::Text, "DopField2ZEdit", TOps::T, "Adr.DopField2", "Массив:", ""},
};

// The "D" near the end of a row is the tag that AddAll("D") asks for in BuildFilterSQL. The
// document date and the registration date have two rows over the same column, so a range can be
// given: DDoc from 1 March in the first row and up to 5 March in the second. The columns are
// unqualified, so the query that receives the text must make them unambiguous.
const TCriterion kDoc[] = {
    {"Документы", "Номер", "DocNumEdit", TKind::Text, "DocNumZEdit", TOps::T, "NDoc", "№ документа", "D"},
    {"Документы", "Номер рег.", "DocRegNumEdit", TKind::Text, "DocRegNumZEdit", TOps::T, "NReg", "Номер регистрации", "D"},
    {"Документы", "Внешний номер", "OutNDocEdit", TKind::Text, "OutNDocZEdit", TOps::T, "OutNDoc", "Внешний № документа", "D"},
    {"Документы", "Номер папки", "NKarEdit", TKind::Text, "NKarZEdit", TOps::T, "NKar", "№ папки  документа", "D"},
    {"Документы", "Дата", "DocDateEdit", TKind::Date, "DocDateZEdit", TOps::N, "DDoc", "Дата документа", "D"},
    {"Документы", "Дата", "DocDateEdit1", TKind::Date, "DocDateZEdit1", TOps::N, "DDoc", "Дата документа", "D"},
    {"Документы", "Дата рег.", "DocRegDate1Edit", TKind::Date, "DocRegDate1ZEdit", TOps::N, "DReg", "Дата регистрации", "D"},
    {"Документы", "Дата рег.", "DocRegDate2Edit", TKind::Date, "DocRegDate2ZEdit", TOps::N, "DReg", "Дата регистрации", "D"},
    {"Документы", "Дата окончания", "DocEndDatEdit", TKind::Date, "DocEndDatZEdit", TOps::N, "EndDat", "Дата окончания документа", "D", "", 0, "20790101"},
    {"Документы", "Направление", "DocNaprDbEdit", TKind::Check, "DocNaprZEdit", TOps::R, "SpDocNapr_ID", "Направление док-та", "D", "SpDocNaprCDS"},
    {"Документы", "Тип документа", "DocTypeDbEdit", TKind::Check, "DocTypeZEdit", TOps::R, "SpDocType_ID", "Тип док-та", "D", "SpDocTypeCDS"},
    {"Документы", "Источник", "DocIstDbEdit", TKind::Check, "DocIstZEdit", TOps::R, "SpDocIst_ID", "Источник док-та", "D", "SpDocIstCDS"},
    {"Документы", "Состояние", "DocStateDBEdit", TKind::Check, "DocStateZEdit", TOps::R, "SpDocState_ID", "Состояние док-та", "D", "SpDocStateCDS"},
    {"Документы", "Наименование", "DocNameEdit", TKind::Text, "DocNameZEdit", TOps::T, "Name", "Наим. док-та", "D"},
    {"Документы", "Примечание", "DocPrimEdit", TKind::Text, "DocPrimZEdit", TOps::T, "Prim", "Примечание док-та", "D"},
    {"Документы", "Исполнитель", "AdmUserEdit", TKind::Check, "AdmUserZEdit", TOps::R, "AddUser_ID", "Исполнитель", "D", "rUsersCDS"},
    {"Документы", "Дата добавлен.", "DocDateAddEdit", TKind::Date, "DocDateAddZEdit", TOps::N, "AddDat", "Дата добавления документа", "D"},
};

// Editor names are unique only within one table: DatEdit also occurs in kChanges. An editor
// therefore has to be looked up through the panel that owns it, not by name across a whole window.
const TCriterion kDates[] = {
    {"События", "Событие", "DateNameDBEdit", TKind::Check, "DateNameZEdit", TOps::R, "SpDateName_ID", "Наименование события", "D", "SpDateNameCDS"},
    {"События", "Дата события", "DatEdit", TKind::Date, "DatZEdit", TOps::NNoFilled, "Dat", "Дата события", "D"},
    {"События", "Примечание события", "DatPrimEdit", TKind::Text, "DatPrimZEdit", TOps::T, "Prim", "Примечание события", "D"},
};

// The last row has neither a column nor a tag, so AddAll("D") does not take it in; its date is
// handed out by OnDate instead. The operator box of the first row is spelled with a small e in
// "Zedit", and ExistsOperator uses exactly that spelling.
const TCriterion kClassification[] = {
    {"Классификация", "Категория", "ClassificationCategoryDbEdit", TKind::Check, "ClassificationCategoryZedit", TOps::RPlus, "SpClassificationCategory_ID", "Категория классификации", "D", "SpClassificationCategoryCDS"},
    {"Классификация", "Элемент", "ClassificationDbEdit", TKind::Check, "ClassificationZEdit", TOps::R, "SpClassification_ID", "Элемент классификации", "D", "SpClassificationCDS"},
    {"Классификация", "Примечание", "ClassificationPrimEdit", TKind::Text, "ClassificationPrimZEdit", TOps::T, "Prim", "Примечание классификации", "D"},
    {"Классификация", "На дату", "ClassificationOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
};

// The last row is an untagged choice box. BuildFilterSQL reads its index and writes the condition
// itself, because the text differs for yes and no.
const TCriterion kCom[] = {
    {"Комиссии", "№ Комиссии", "ComNumEdit", TKind::Text, "ComNumZEdit", TOps::T, "Num", "№ Комиссии", "D"},
    {"Комиссии", "Дата комиссии", "ComDateEdit", TKind::Date, "ComDateZEdit", TOps::NNoFilled, "Dat", "Дата комиссии", "D"},
    {"Комиссии", "№ вопроса", "ComQNumEdit", TKind::Text, "ComQNumZEdit", TOps::T, "QNum", "№ вопроса", "D"},
    {"Комиссии", "№ папки", "ComNKarEdit", TKind::Text, "ComNKarZEdit", TOps::T, "NKar", "№ папки", "D"},
    {"Комиссии", "Тип вопроса", "ComQTypeDBEdit", TKind::Check, "ComQTypeZEdit", TOps::R, "SpQType_ID", "Тип вопроса на комиссию", "D", "SpQTypeCDS"},
    {"Комиссии", "Содержание вопроса", "ContentEdit", TKind::Text, "ContentZEdit", TOps::T, "Content", "Содержание вопроса", "D"},
    {"Комиссии", "Результат", "ComResultEdit", TKind::Text, "ComResultZEdit", TOps::T, "Result", "Результат комиссии", "D"},
    {"Комиссии", "Примечание", "ComPrimEdit", TKind::Text, "ComPrimZEdit", TOps::T, "Prim", "Примечание комисси", "D"},
    {"Комиссии", "Снят с контроля", "IsRemovedControlCB", TKind::Choice, "", TOps::Y, "IsRemovedControl", "", ""},
};

const TCriterion kChanges[] = {
    {"Записи об изменении", "Дата изменений", "DatEdit", TKind::Date, "DatZEdit", TOps::N, "Dat", "Дата изменений", "D"},
    {"Записи об изменении", "Содержание", "ContentEdit", TKind::Text, "ContentZEdit", TOps::T, "Content", "Содержание изменений", "D"},
    {"Записи об изменении", "Отметки руководителя", "RemarkEdit", TKind::Text, "RemarkZEdit", TOps::T, "Remark", "Отметки руководителя", "D"},
    {"Записи об изменении", "Примечание", "PrimEdit", TKind::Text, "PrimZEdit", TOps::T, "Prim", "Примечание изменений", "D"},
};

// Both date rows compare the same expression, so together they bound a period from two sides. The
// expression calls a function of the dbo schema, so the text works only in a database that has it.
const TCriterion kUserOper[] = {
    {"Журнал операций", "Дата операции", "DatOperEdit", TKind::Date, "DatOperZEdit", TOps::N, "dbo.GetOnlyDat(Dat)", "Дата операции", "D"},
    {"Журнал операций", "Дата операции", "DatOperEdit1", TKind::Date, "DatOperZEdit1", TOps::N, "dbo.GetOnlyDat(Dat)", "Дата операции", "D"},
    {"Журнал операций", "Информация", "TableEdit", TKind::Text, "TableZEdit", TOps::T, "Tables", "Информация изменений", "D"},
    {"Журнал операций", "Пользователь", "UserNameEdit", TKind::Check, "UserNameZEdit", TOps::R, "User_ID", "Пользователь", "D", "rUsersCDS"},
    {"Журнал операций", "Операция", "OperEdit", TKind::Check, "OperZEdit", TOps::RPlus, "Oper_ID", "Операция", "D", "SpUserOperTypeCDS"},
    {"Журнал операций", "Состояние", "StateEdit", TKind::Check, "StateZEdit", TOps::R, "SpState_ID", "Состояние", "D", "SpUNPStateCDS"},
};

// The date row at the end carries no tag; BuildFilterSQL turns it into a test of the BegDat to
// EndDat period, which one column and one operator could not express.
const TCriterion kServitude[] = {
    {"Обременения", "Субъект", "SubjEdit", TKind::Text, "SubjZEdit", TOps::T, "SubjName", "Субъект", "D"},
    {"Обременения", "Причина", "ReasonEdit", TKind::Lookup, "ReasonZEdit", TOps::R, "SpServitudeReason_ID", "Причина", "D", "SpServitudeReasonCDS"},
    {"Обременения", "Площадь", "SEdit", TKind::Number, "SZEdit", TOps::NPlus, "S", "Площадь", "D", "", 6},
    {"Обременения", "Описание", "DescriptEdit", TKind::Text, "DescriptZEdit", TOps::T, "Descript", "Описание", "D"},
    {"Обременения", "Примечание", "PrimEdit", TKind::Text, "PrimZEdit", TOps::T, "Prim", "Примечание", "D"},
    {"Обременения", "На дату", "OnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
};

const TCriterion kArSum[] = {
    {"Планируемая плата", "Нормативная", "DocArSumEdit", TKind::Number, "DocArSumZEdit", TOps::N, "ArSum", "Нормативная", "D", "", 2},
    {"Планируемая плата", "Фактическая", "DocArLgotSumEdit", TKind::Number, "DocArLgotSumZEdit", TOps::N, "ArLgotSum", "Фактическая", "D", "", 2},
    {"Планируемая плата", "Дата расчета", "DocArDatSumEdit", TKind::Date, "DocArDatSumZEdit", TOps::N, "ArDatSum", "Дата расчета", "D"},
    {"Планируемая плата", "Текст формулы", "DocArTextSumEdit", TKind::Text, "DocArTextSumZEdit", TOps::T, "ArTextSum", "Текст формулы расчета", "D"},
};

// Drops the time of day so that a comparison with a plain date works. Style 112 writes yyyymmdd:
// 2024-03-05 14:30 becomes '20240305' and is cast back to midnight of that day. Without this,
// "equal to 5 March" would miss an auction held at 14:30.
#define AUC_DAT "cast(convert(varchar(10),Auction.Dat,112) as SmallDateTime)"
// Same purpose by another style: 20 writes yyyy-mm-dd hh:mi:ss, and varchar(10) keeps the first
// ten characters, which are the date.
#define AUC_ADV "cast(convert(varchar(10),Auction.AdvanceDat,20) as SmallDateTime)"
// A group written as "tab|box" makes Place open a tab. Tag "A" rows come before the inspection
// choice in the SQL and tag "B" rows after it. Columns are qualified with the aliases that
// ExistsTable joins, so the two must change together. The excess row is null unless the start
// price is positive and the bidder won: a start of 200 and a final 250 give 250 / 200 * 100 - 100
// = 25. The flag rows map whatever is not 'Y' to null, so 'N' and null look alike.
const TCriterion kAuction[] = {
    {"Аукцион|Аукцион", "Номер аукциона/торгов", "AuctionNumEdit", TKind::Number, "AuctionNumZEdit", TOps::N, "Auction.AuctionNum", "Номер аукциона/торгов", "A"},
    {"Аукцион|Аукцион", "Дата проведения", "AuctionDatEdit", TKind::Date, "AuctionDatZEdit", TOps::N, AUC_DAT, "Дата проведения аукциона/торгов", "A"},
    {"Аукцион|Аукцион", "Дата проведения", "AuctionDatEdit1", TKind::Date, "AuctionDatZEdit1", TOps::N, AUC_DAT, "Дата проведения аукциона/торгов", "A"},
    {"Аукцион|Аукцион", "Номер лота", "AuctionLotNumEdit", TKind::Number, "AuctionLotNumZEdit", TOps::N, "Auction.LotNum", "Номер лота", "A"},
    {"Аукцион|Аукцион", "Кол-во лет", "AuctionYearsEdit", TKind::Number, "AuctionYearsZEdit", TOps::N, "Auction.Years", "Кол-во лет", "A"},
    {"Аукцион|Аукцион", "Цель аукциона", "AuctionPravoEdit", TKind::Check, "AuctionPravoZEdit", TOps::RPlus, "Auction.SpAuctionPravo_ID", "Цель аукциона/торгов", "A", "SpAuctionPravoCDS"},
    {"Аукцион|Аукцион", "Продавец", "SellerEdit", TKind::Check, "SellerZEdit", TOps::RPlus, "Auction.SpSeller_ID", "Продавец/Арендодатель", "A", "SpSellerCDS"},
    {"Аукцион|Аукцион", "Способ продажи", "AuctionWayToSellEdit", TKind::Check, "AuctionWayToSellZEdit", TOps::RPlus, "Auction.SpAuctionWayToSell_ID", "Способ продажи", "A", "SpAuctionWayToSellCDS"},
    {"Аукцион|Аукцион", "Состояние", "AuctionStateEdit", TKind::Check, "AuctionStateZEdit", TOps::RPlus, "Auction.SpAuctionState_ID", "Состояние", "A", "SpAuctionStateCDS"},
    {"Аукцион|Аукцион", "Причина состояния", "AuctionStateReasonEdit", TKind::Check, "AuctionStateReasonZEdit", TOps::RPlus, "Auction.SpAuctionStateReason_ID", "Причина состояния", "A", "SpAuctionStateReasonCDS"},
    {"Аукцион|Аукцион", "Комиссия", "AuctionComEdit", TKind::Check, "AuctionComZEdit", TOps::RPlus, "Auction.SpCom_ID", "Комиссия", "A", "SpComCDS"},
    {"Аукцион|Аукцион", "Возможность осмотра", "PossibilityInspectionEdit", TKind::Choice, "", TOps::Y, "Auction.PossibilityInspection", "", ""},
    {"Аукцион|Аукцион", "Ссылка", "URLEdit", TKind::Text, "URLZEdit", TOps::T, "Auction.URL", "Ссылка на " ORMEL_STATE_AUCTION_HOST, "B"},
    {"Аукцион|Аукцион", "Порядок осмотра", "InspectionProcedureEdit", TKind::Text, "InspectionProcedureZEdit", TOps::T, "Auction.InspectionProcedure", "Порядок осмотра объекта", "B"},
    {"Аукцион|Аукцион", "Примечание", "AuctionPrimEdit", TKind::Text, "AuctionPrimZEdit", TOps::T, "Auction.Prim", "Примечание", "B"},
    {"Аукцион|Аукцион", "Аукционист", "AuctionAuctioneerEdit", TKind::Text, "AuctionAuctioneerZEdit", TOps::T, "Auction.Auctioneer", "Аукционист", "B"},
    {"Аукцион|Аукцион", "Начальная цена", "AuctionStartSumEdit", TKind::Number, "AuctionStartSumZEdit", TOps::NPlus, "Auction.StartSum", "Начальная цена", "B", "", 2},
    {"Аукцион|Аукцион", "Цена отсечения", "CutSumEdit", TKind::Number, "CutSumZEdit", TOps::NPlus, "Auction.CutSum", "Цена отсечения", "B", "", 2},
    {"Аукцион|Аукцион", "Величина шага", "AuctionStepSumEdit", TKind::Number, "AuctionStepSumZEdit", TOps::NPlus, "Auction.StepSum", "Величина шага", "B", "", 2},
    {"Аукцион|Аукцион", "Количество шагов", "AmountStepsEdit", TKind::Number, "AmountStepsZEdit", TOps::NPlus, "Auction.AmountSteps", "Количество шагов", "B"},
    {"Аукцион|Аукцион", "Величина задатка", "AuctionAdvanceSumEdit", TKind::Number, "AuctionAdvanceSumZEdit", TOps::NPlus, "Auction.AdvanceSum", "Величина задатка", "B", "", 2},
    {"Аукцион|Аукцион", "Превышение, %", "ExcessPercentEdit", TKind::Number, "ExcessPercentZEdit", TOps::NPlus,
        "case when (IsNull(Auction.StartSum,0) > 0) and (not AuctionBidder.FinalSum is null) and (IsNull(AuctionBidder.IsWinner,'N')='Y') then (AuctionBidder.FinalSum / Auction.StartSum * 100) - 100 else null end",
        "Превышение", "B", "", 2},
    {"Аукцион|Аукцион", "Срок оплаты", "AdvanceDatEdit", TKind::Date, "AdvanceDatZEdit", TOps::N, AUC_ADV, "Срок оплаты", "B"},
    {"Аукцион|Аукцион", "Срок оплаты", "AdvanceDatEdit1", TKind::Date, "AdvanceDatZEdit1", TOps::N, AUC_ADV, "Срок оплаты", "B"},
    {"Аукцион|Аукцион", "Приема заявок с", "RequestBegDatEdit", TKind::Date, "RequestBegDatZEdit", TOps::N, "Auction.RequestBegDat", "Период приема заявок с", "B", "", 0, "19000101"},
    {"Аукцион|Аукцион", "Приема заявок по", "RequestEndDatEdit", TKind::Date, "RequestEndDatZEdit", TOps::N, "Auction.RequestEndDat", "Период приема заявок по", "B", "", 0, "20790101"},
    {"Аукцион|Аукцион", "Оценочная компания", "StartSumCompEdit", TKind::Text, "StartSumCompZEdit", TOps::T, "IsNull(UrFiz.FullName,'')+'#'+IsNull(UrFiz.Name,'')", "Оценочная компания", "B"},
    {"Участники аукциона|Участник", "Номер участника", "BidderNumEdit", TKind::Number, "BidderNumZEdit", TOps::N, "AuctionBidder.BidderNum", "Номер участника", "B"},
    {"Участники аукциона|Участник", "Рег. номер", "BidderRegNumEdit", TKind::Number, "BidderRegNumZEdit", TOps::N, "AuctionBidder.BidderRegNum", "Рег. номер участника", "B"},
    {"Участники аукциона|Участник", "Окончательная цена", "ABFinalSumEdit", TKind::Number, "ABFinalSumZEdit", TOps::NPlus, "AuctionBidder.FinalSum", "Окончательная цена", "B", "", 2},
    {"Участники аукциона|Участник", "Количество баллов", "ScoreEdit", TKind::Number, "ScoreZEdit", TOps::N, "AuctionBidder.Score", "Количество баллов", "B"},
    {"Участники аукциона|Участник", "Участник", "AuctionBidderEdit", TKind::Text, "AuctionBidderZEdit", TOps::T, "IsNull(abUrFiz.FullName,'')+'#'+IsNull(abUrFiz.Name,'')", "Участник", "B"},
    {"Участники аукциона|Заявка", "Сумма задатка", "ABAdvanceSumEdit", TKind::Number, "ABAdvanceSumZEdit", TOps::N, "AuctionBidder.AdvanceSum", "Сумма задатка", "B", "", 2},
    {"Участники аукциона|Заявка", "Номер заявки", "ABRequestNumEdit", TKind::Text, "ABRequestNumZEdit", TOps::T, "AuctionBidder.RequestNum", "Номер заявки", "B"},
    {"Участники аукциона|Заявка", "Дата заявки", "ABRequestDatEdit", TKind::Date, "ABRequestDatZEdit", TOps::N, "cast(convert(varchar(10),AuctionBidder.RequestDat,20) as SmallDateTime)", "Дата заявки", "B"},
    {"Участники аукциона|Платежный документ задатка", "Тип", "ABPlatDocTypeEdit", TKind::Check, "ABPlatDocTypeZEdit", TOps::RPlus, "AuctionBidder.SpPlatDocType_ID", "Тип платежного документа задатка", "B", "SpPlatDocTypeCDS"},
    {"Участники аукциона|Платежный документ задатка", "Номер", "ABPlatNumEdit", TKind::Text, "ABPlatNumZEdit", TOps::T, "AuctionBidder.PlatNum", "Номер платежного документа задатка", "B"},
    {"Участники аукциона|Платежный документ задатка", "Дата", "ABPlatDatEdit", TKind::Date, "ABPlatDatZEdit", TOps::N, "AuctionBidder.PlatDat", "Дата платежного документа задатка", "B"},
    {"Участники аукциона|Примечание", "Примечание", "ABPrimEdit", TKind::Text, "ABPrimZEdit", TOps::T, "AuctionBidder.Prim", "Примечание", "B"},
    {"Участники аукциона|Примечание", "Победитель", "", TKind::Flag, "ABIsWinner", TOps::F, "Case AuctionBidder.IsWinner When 'Y' Then 'Y' Else Null End", "Победитель", "B"},
    {"Участники аукциона|Примечание", "Отозвана", "", TKind::Flag, "ABIsRecallRequest", TOps::F, "Case AuctionBidder.IsRecallRequest When 'Y' Then 'Y' Else Null End", "Отозвана", "B"},
    {"Участники аукциона|Примечание", "Не допущен", "", TKind::Flag, "ABIsDeny", TOps::F, "Case AuctionBidder.IsDeny When 'Y' Then 'Y' Else Null End", "Не допущен", "B"},
};

// The tags choose the treatment in BuildFilterSQL: "D" goes in as it stands, "K" gets the
// register's own label as caption, "S" is left out when it merely holds the default state. The
// untagged debt rows at the end form a separate condition. The "S" row must stay after the "D" and
// "K" rows, since its test looks at what they have already added. Columns starting with "UIN."
// need that alias in the query around the text.
const TCriterion kUNP[] = {
    {"Начисления/Платежи", "Вид плат.операции", "UNPTypeDBEdit", TKind::Check, "UNPTypeZEdit", TOps::RPlus, "SpUNPType_ID", "Вид плат.операции", "D", "SpUNPTypeCDS"},
    {"Начисления/Платежи", "Дата исполнения", "PlatDatEdit", TKind::Date, "PlatDatZEdit", TOps::N, "Dat", "Дата исполнения", "D"},
    {"Начисления/Платежи", "Дата исполнения", "PlatDatEdit1", TKind::Date, "PlatDatZEdit1", TOps::N, "Dat", "Дата исполнения", "D"},
    {"Начисления/Платежи", "Дата начисления", "DatNachEdit", TKind::Date, "DatNachZEdit", TOps::N, "DatNach", "Дата начисления", "D"},
    {"Начисления/Платежи", "Дата начисления", "DatNachEdit2", TKind::Date, "DatNachZEdit2", TOps::N, "DatNach", "Дата начисления", "D"},
    {"Начисления/Платежи", "Сумма", "PlatSumEdit", TKind::Number, "PlatSumZEdit", TOps::N, "Summa", "Сумма начисления/Платежа", "D", "", 2},
    {"Начисления/Платежи", "Сумма", "PlatSumEdit1", TKind::Number, "PlatSumZEdit1", TOps::N, "Summa", "Сумма начисления/Платежа 1", "D", "", 2},
    {"Начисления/Платежи", "Период", "PeriodDBEdit", TKind::Lookup, "PeriodZEdit", TOps::N, "SpPeriod_ID", "Period", "D", "SpPeriodCDS"},
    {"Начисления/Платежи", "Год", "GodEdit", TKind::Number, "GodZEdit", TOps::N, "God", "Год", "D"},
    {"Начисления/Платежи", "Вид плат.док-та", "PlatDocTypeDBEdit", TKind::Check, "PlatDocTypeZEdit", TOps::R, "SpPlatDocType_ID", "Вид плат.док-та", "D", "SpPlatDocTypeCDS"},
    {"Начисления/Платежи", "№ Платежки", "PlatNumEdit", TKind::Text, "PlatNumZEdit", TOps::T, "PlatNum", "№ Платежки", "D"},
    {"Начисления/Платежи", "КБК", "KBKDBEdit", TKind::Check, "KBKZEdit", TOps::R, "SpKBK_ID", "КБК", "K", "SpKBKCDS"},
    {"Начисления/Платежи", "Примечание", "PlatPrimEdit", TKind::Text, "PlatPrimZEdit", TOps::T, "Prim", "Примечание начисления/Платежа", "D"},
    {"Начисления/Платежи", "Дата изменения", "ChangeDatEdit", TKind::Date, "ChangeDatZEdit", TOps::N, "ChangeDat", "Дата изменения начисления/платежа", "D"},
    {"Начисления/Платежи", "Пользователь", "PlatUserDBEdit", TKind::Check, "PlatUserZEdit", TOps::R, "User_ID", "Изменение (пользователь) начисления платежа", "D", "rUsersCDS"},
    {"Начисления/Платежи", "% на реш. суда", "", TKind::Flag, "UseProcentEdit", TOps::F, "Case UseProcent When 'Y' Then 'Y' Else Null End", "% на реш. суда", "D"},
    {"Начисления/Платежи", "ПЕ на реш. суда", "", TKind::Flag, "UsePenjaEdit", TOps::F, "Case UsePenja When 'Y' Then 'Y' Else Null End", "ПЕ на реш. суда", "D"},
    {"Начисления/Платежи", "Начисление %/ПЕ с даты", "UsePenjaStartDatEdit", TKind::Date, "UsePenjaStartDatZEdit", TOps::N, "UsePenjaStartDat", "Начисление %/ПЕ с даты", "D"},
    {"Начисления/Платежи", "Ручной ввод", "", TKind::Flag, "IsManualEdit", TOps::F, "Case IsManual When 'Y' Then 'Y' Else Null End", "Ручной ввод", "D"},
    {"Начисления/Платежи", "УИН", "UINEdit", TKind::Text, "UINZEdit", TOps::T, "UIN.UIN", "УИН", "D"},
    {"Начисления/Платежи", "Статус отправки", "UINSPStateEdit", TKind::Check, "UINSPStateZEdit", TOps::R, "UIN.UINSPState_ID", "Статус отправки в ГИС ГМП", "D", "UINSpStateCDS"},
    {"Начисления/Платежи", "Статус квитирования", "UINSPKvitirEdit", TKind::Check, "UINSPKvitirZEdit", TOps::R, "UIN.UINSPKvitir_ID", "Статус квитирования", "D", "UINSpKvitirCDS"},
    {"Начисления/Платежи", "Состояние", "UNPStateDBEdit", TKind::Check, "UNPStateZEdit", TOps::R, "SpUNPState_ID", "Состояние плат.операции ЗУ", "S", "SpUNPStateCDS"},
    {"Задолженность", "Величина", "DolgEdit", TKind::Number, "DolgZEdit", TOps::N, "", "Долг", "", "", 2},
    {"Задолженность", "На дату", "DolgDat", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Задолженность", "Вид начисления", "DolgNachDBEdit", TKind::Check, "", TOps::Eq, "", "", "", "SpUNPTypeCDS"},
    {"Задолженность", "КБК", "DolgKBKDBEdit", TKind::Check, "", TOps::Eq, "", "", "", "SpKBKCDS"},
};

// Tags "1" to "4" tie a row to the entry of the same tag in the groups table of BuildFilterSQL,
// whose joins supply the tables named in the columns. A row given a column from another group's
// join would produce SQL that cannot be resolved.
const TCriterion kLNazn[] = {
    {"Тип использования", "Тип использования", "LNaznNameDBEdit", TKind::Check, "", TOps::Eq, "SpLNazn_ID", "Тип использования", "1", "SpLNaznCDS", 0, "", "LNaznNameDBEditTree"},
    {"Тип использования", "Коеф. кратности", "LNaznEdit", TKind::Number, "LNaznZEdit", TOps::NPlus, "SpLNaznK.Val", "Коеф.типа использования", "1", "", 6},
    {"Тип использования", "Общее назначение", "LComNaznDBEdit", TKind::Check, "LComNaznZEdit", TOps::RPlus, "SpLComNazn_ID", "Общее назначение", "1", "SpLComNaznCDS", 0, "", "LComNaznDBEditTree"},
    {"Тип использования", "Обл. использование", "LOblNaznDBEdit", TKind::Check, "LOblNaznZEdit", TOps::RPlus, "SpLOblNazn_ID", "Тип.исп. по обл.клас.", "1", "SpLOblNaznCDS", 0, "", "LOblNaznDBEditTree"},
    {"Тип использования", "На дату", "LNaznOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Кадастровая оценка", "Тип использования", "LKNaznNameDBEdit", TKind::Check, "", TOps::Eq, "LNazn.SpLKNazn_ID", "Кадастровый тип использования", "2", "SpLKNaznCDS"},
    {"Кадастровая оценка", "Кадастровая оценка", "LKNaznEdit", TKind::Number, "LKNaznZEdit", TOps::NPlus, "SpKvartalNaznK.Val", "Кадастровая оценка", "2", "", 2},
    {"Кадастровая оценка", "На дату", "LKNaznOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Зональная Баз.САП", "Тип использования", "LZNaznNameDBEdit", TKind::Check, "", TOps::Eq, "LNazn.SpLZNazn_ID", "Тип использования для баз.САП", "3", "SpLZNaznCDS"},
    {"Зональная Баз.САП", "Ставка", "LZNaznEdit", TKind::Number, "LZNaznZEdit", TOps::NPlus, "", "", "", "", 2},
    {"Зональная Баз.САП", "На дату", "LZNaznOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
    {"Ставка зем. налога", "Тип использования", "LZNaznNlgNameDBEdit", TKind::Check, "", TOps::Eq, "LNazn.SpLZNaznNlg_ID", "Тип использования для ставок земельного налога", "4", "SpLZNaznNlgCDS"},
    {"Ставка зем. налога", "Ставка", "LZNaznNlgEdit", TKind::Number, "LZNaznNlgZEdit", TOps::NPlus, "", "", "", "", 2},
    {"Ставка зем. налога", "На дату", "LZNaznNlgOnDatEdit", TKind::OnDate, "", TOps::Eq, "", "", ""},
};
// clang-format on

} // namespace

// ---------------------------------------------------------------------------------------------------

TFilterFragment::TFilterFragment(const char* AName, const QString& ACaption, std::span<const TCriterion> ARows, QWidget* AParent)
    : QWidget(AParent)
{
    setObjectName(QString::fromLatin1(AName));
    setWindowTitle(ACaption);
    // Column has to exist before Criteria.Make runs, because Make asks Place for a form and Place
    // inserts into Column.
    Column = new QVBoxLayout(this);
    Column->setContentsMargins(2, 2, 2, 2);
    // The criteria object creates the editors but leaves their position to this panel: the
    // callback receives the group text of the table and returns the form to put the row in.
    Criteria.Make(ARows, this, [this](const char* AGroup) { return Place(AGroup); });
    // Added after the rows are made, so the stretch lies below the boxes and keeps them at the
    // top. Place counts on Column having no stretch while it runs.
    Column->addStretch(1);
}

// Returns the form for a group and creates the box, and the tab if needed, the first time the
// group is asked for. Forms are remembered under the full path, so rows with the same group share
// a box, while boxes of the same title on two tabs stay apart.
QFormLayout* TFilterFragment::Place(const char* AGroup)
{
    const QString path = U(AGroup);
    auto it = FGroups.find(path);
    if (it != FGroups.end())
        return it->second;
    QVBoxLayout* into = Column;
    QString group = path;
    // The text before the first bar names the tab and the rest names the box: "Участники
    // аукциона|Заявка" gives the tab "Участники аукциона" and the box "Заявка". Without a bar the
    // box goes straight into Column.
    if (path.contains(QLatin1Char('|'))) {
        const QString tab = path.section(QLatin1Char('|'), 0, 0);
        group = path.section(QLatin1Char('|'), 1);
        // The tab widget appears with the first path that has a bar; a panel whose table has none
        // keeps Tabs null. It goes in at index 0, above boxes placed earlier.
        if (!Tabs) {
            Tabs = new QTabWidget(this);
            Column->insertWidget(0, Tabs, 1);
        }
        QWidget* page = nullptr;
        // An existing page is recognised by its tab caption. The cast passes over tabs that are
        // not scroll areas, such as a plain page added by a derived panel.
        for (int i = 0; i < Tabs->count(); ++i)
            if (Tabs->tabText(i) == tab)
                if (auto* scroll = qobject_cast<QScrollArea*>(Tabs->widget(i)))
                    page = scroll->widget();
        // A new page gets its stretch at once, before it has a box, so later boxes must be
        // inserted in front of that stretch and not appended.
        if (!page) {
            auto* scroll = new QScrollArea(Tabs);
            scroll->setWidgetResizable(true);
            page = new QWidget(scroll);
            auto* v = new QVBoxLayout(page);
            v->addStretch(1);
            scroll->setWidget(page);
            Tabs->addTab(scroll, tab);
        }
        // The cast holds because the pages that can arrive here were built just above with a
        // QVBoxLayout.
        into = static_cast<QVBoxLayout*>(page->layout());
    }
    // The box starts as a child of the panel; when it goes into a tab page, inserting it in that
    // page's layout makes the page its parent.
    auto* box = new QGroupBox(group, this);
    auto* form = new QFormLayout(box);
    form->setContentsMargins(4, 4, 4, 4);
    // On a page the last item is the stretch, so the index is count - 1: the first box sees a
    // count of 1 and goes to 0, the second sees 2 and goes to 1. Column has no stretch yet, so
    // there the index is the count itself. Once the constructor has finished, a box added to
    // Column would land below its stretch.
    into->insertWidget(std::max(0, into->count() - (into == Column ? 0 : 1)), box);
    FGroups[path] = form;
    return form;
}

// The flag makes no difference at this level; the auction panel passes it on to its nested
// documents panel.
void TFilterFragment::ClearEdits(bool /*AFullClear*/)
{
    Criteria.Reset();
}

// Reference lists are filled when the panel is shown, not when it is built, so creating a panel
// does not by itself read its books. CheckDefaultState of the payments panel fills them earlier,
// because it has to tick an entry.
void TFilterFragment::showEvent(QShowEvent* AEvent)
{
    Criteria.FillReferenceLists();
    QWidget::showEvent(AEvent);
}

// ---------------------------------------------------------------------------------------------------

T_FilterAdrFrm::T_FilterAdrFrm(QWidget* AParent)
    : TFilterFragment("_FilterAdrFrm", U("Условия фильтрации по адресу"), kAdr, AParent)
{
    // Both labels are kept because SetReestr gives them the caption from the constants and
    // BuildFilterSQL reads that caption back for the condition. They are tested for null wherever
    // they are used.
    DopField1Label = Criteria.RowLabel(QStringLiteral("DopField1Edit"));
    DopField2Label = Criteria.RowLabel(QStringLiteral("DopField2Edit"));
    if (QLabel* full = Criteria.RowLabel(QStringLiteral("FullAdrEdit")))
        full->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon;"));
    // Without the services the constants cannot be read, and the three switches keep the values
    // their members started with.
    if (services::HasServices()) {
        // Reads a Y/N constant. A failed read falls back to the default given here, so an
        // unreadable ShowAdrLitera counts as true and an unreadable ShowDefaultTown as false. The
        // exception is caught per constant, so one failure does not stop the reading of the next.
        const auto flag = [](const char* AName, const char* ADefault) {
            try {
                return services::ReadConstValue(QString::fromLatin1(AName), QString::fromLatin1(ADefault), true)
                    == QLatin1String("Y");
            } catch (const std::exception&) {
                return QLatin1String(ADefault) == QLatin1String("Y");
            }
        };
        ShowDefaultTown = flag("ShowDefaultTown", "N");
        AlwaysSpStreetForSpGorod = flag("AlwaysSpStreetForSpGorod", "N");
        ShowAdrLitera = flag("ShowAdrLitera", "Y");
    }
    Criteria.SetRowVisible(QStringLiteral("LiteraEdit"), ShowAdrLitera);
    // shown only for the registers the constants name
    Criteria.SetRowVisible(QStringLiteral("DopField1Edit"), false);
    // Both rows stay hidden until SetReestr learns the register. While hidden they are also
    // skipped by BuildFilterSQL.
    Criteria.SetRowVisible(QStringLiteral("DopField2Edit"), false);
    for (const char* edit : {"AdrTypeDBEdit", "AreaDBEdit", "GorodDBEdit", "NPDBEdit", "RaiDBEdit", "StreetDBEdit"}) {
        auto* lookup = Ed<QComboBox>(QString::fromLatin1(edit));
        if (!lookup)
            continue;
        // Routes the look-up's key presses through eventFilter, which gives Delete its meaning
        // here.
        lookup->installEventFilter(this);
        const QString name = QString::fromLatin1(edit);
        // Qt emits activated when the user picks an entry, not when code changes the current
        // index. That is why the Delete handler and Chooser.After call Changed themselves.
        connect(lookup, qOverload<int>(&QComboBox::activated), this, [this, name] { Changed(name); });
    }
    // The second item of a row is the editor the button belongs to and must be spelled as in kAdr.
    // Static storage keeps the rows alive after the constructor has returned, when the callbacks
    // below receive one of them.
    static const TChooseAction kChoose[] = {
        {"actOpenSpAdrType", "AdrTypeDBEdit", TChoose::Book, "SpAdrType", "Справочник типов адресов"},
        {"actOpenSpArea", "AreaDBEdit", TChoose::Book, "SpArea", "Справочник районов области/сельских поселений"},
        {"actOpenSpGorod", "GorodDBEdit", TChoose::BookK, "SpGorod", "Справочник городов"},
        {"actOpenSpNP", "NPDBEdit", TChoose::BookK, "SpNP", "Справочник населенных пунктов"},
        {"actOpenSpRai", "RaiDBEdit", TChoose::BookKC3, "SpRai", "Классификатор районов города", "OKTMO|C|OKTMO"},
        {"actOpenSpStreet", "StreetDBEdit", TChoose::Book, "SpStreet", "Справочник улиц"},
    };
    // Limits the book that is about to open by what is already chosen higher up: towns by area,
    // settlements and districts by town, streets by town and settlement. KeyOf gives -1 when
    // nothing is chosen. The callback works on the book window's arguments and leaves the shared
    // lists alone.
    Chooser.Before = [this](const TChooseAction& A, TChooseArgs& AArgs) {
        const QString edit = QString::fromLatin1(A.Edit);
        if (edit == QLatin1String("GorodDBEdit"))
            AArgs.MasterID = KeyOf("AreaDBEdit");
        else if (edit == QLatin1String("NPDBEdit") || edit == QLatin1String("RaiDBEdit"))
            AArgs.MasterID = KeyOf("GorodDBEdit");
        else if (edit == QLatin1String("StreetDBEdit")) {
            AArgs.MasterID = KeyOf("GorodDBEdit");
            AArgs.Np = KeyOf("NPDBEdit");
        }
    };
    // A choice made in a book window has to narrow the dependent lists just as a choice in the
    // drop-down does.
    Chooser.After = [this](const TChooseAction& A) { Changed(QString::fromLatin1(A.Edit)); };
    Chooser.AddButtons(kChoose, Criteria, this);
    // the lists are narrowed only while the owner is shown: what they held before is kept first
    if (ShowDefaultTown)
        SetDefGorod();
}

// Reduces a look-up to a plain number, with -1 standing for "nothing chosen". An absent editor, an
// empty key and a key that is not an integer all end there: "17" gives 17, "abc" gives -1. The
// callers test with < 0 or >= 0, so real keys are expected not to be negative.
int T_FilterAdrFrm::KeyOf(const char* AEdit) const
{
    const auto* lookup = Ed<ui::TLookupCombo>(QString::fromLatin1(AEdit));
    if (!lookup)
        return -1;
    // The flag ok stays false when the key is empty because toInt is not reached, so the final
    // test covers both the empty and the unreadable key.
    const Variant key = lookup->Key();
    bool ok = false;
    const int id = key.IsEmptyOrNull() ? -1 : key.AsString().toInt(&ok);
    return ok ? id : -1;
}

// Makes a drop-down show the rows its book has after a narrowing. A list that has not been loaded
// yet is left alone, which spares reading it here.
void T_FilterAdrFrm::Reload(const char* AEdit)
{
    if (auto* lookup = Ed<ui::TLookupCombo>(QString::fromLatin1(AEdit)); lookup && lookup->ListLoaded()) {
        lookup->SetKey(lookup->Key());
        lookup->LoadList();
    }
}

// Passes a change on to the lists that depend on it: area to towns; town to districts, streets and
// settlements; settlement to streets. Address type, district and street also arrive here but have
// no follower, so they fall through.
void T_FilterAdrFrm::Changed(const QString& AEdit)
{
    // This runs from Qt signals and from an event filter, and an exception must not travel out
    // through Qt's event handling, so a failed book is swallowed here.
    try {
        if (AEdit == QLatin1String("AreaDBEdit"))
            ApplyAreaFilter();
        else if (AEdit == QLatin1String("GorodDBEdit"))
            ApplyGorodFilter();
        else if (AEdit == QLatin1String("NPDBEdit"))
            ApplyNpFilter();
    } catch (const std::exception&) {
        // the lists keep the narrowing they had
    }
}

bool T_FilterAdrFrm::eventFilter(QObject* AObject, QEvent* AEvent)
{
    // Delete clears a look-up and narrows the lists that follow it at once
    if (AEvent->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Delete)
        if (auto* lookup = dynamic_cast<ui::TLookupCombo*>(AObject)) {
            // The key is emptied first, because Changed reads the current keys through KeyOf and
            // would otherwise narrow by the old value.
            lookup->SetKey(Variant::Null());
            Changed(lookup->objectName());
            // Reports the key press as handled, so the combo box does not also act on Delete.
            return true;
        }
    return TFilterFragment::eventFilter(AObject, AEvent);
}

// Lets an address typed with commas match a stored address that has more text between the parts, %
// being the wildcard of LIKE. "Псков, Мира, 5" first becomes "Псков,Мира,5" and then
// "Псков,%Мира,%5".
QString T_FilterAdrFrm::FullAdrValue(const QString& AText)
{
    QString t = AText.trimmed();
    // A text that already holds % is the user's own pattern and is passed on as typed, apart from
    // the trimming.
    if (t.isEmpty() || t.contains(QLatin1Char('%')))
        return t;
    // The space after a comma goes first, so that "a,b" and "a, b" both end as "a,%b". In the
    // reverse order the space would be left standing behind the wildcard.
    t.replace(QStringLiteral(", "), QStringLiteral(","));
    t.replace(QStringLiteral(","), QStringLiteral(",%"));
    return t;
}

// Appends to both arguments without clearing them, so the caller can collect several panels in one
// text. The rows are taken in table order, which is the order of the conditions in the SQL.
void T_FilterAdrFrm::BuildFilterSQL(QString& AdrFilterSQL, QString& FilterStr) const
{
    for (const TCriterion& r : Criteria.Rows()) {
        // The full address bypasses Criteria.Add because its text has to be turned into a pattern
        // first; an absent editor counts as an empty text.
        if (QLatin1String(r.Edit) == QLatin1String("FullAdrEdit")) {
            const auto* e = Ed<QLineEdit>(QString::fromLatin1(r.Edit));
            AddFilterCondition(
                U(r.Column), U(r.Caption), Criteria.Op(r), FullAdrValue(e ? e->text() : QString()), AdrFilterSQL, FilterStr);
            continue;
        }
        if (QLatin1String(r.Edit).startsWith(QLatin1String("DopField"))) {
            // A value typed before the register changed may still sit in a row that is now hidden;
            // skipping the row keeps it out of the filter.
            if (!Criteria.RowVisible(QString::fromLatin1(r.Edit)))
                continue;
            // the caption is the one the constant gave the field
            TCriterion named = r;
            const QLabel* label = QLatin1String(r.Edit) == QLatin1String("DopField1Edit") ? DopField1Label : DopField2Label;
            // Caption is a bare pointer into this byte array, so the array must be a named
            // variable that lives until Criteria.Add has returned. A temporary would leave the
            // pointer dangling. If there is no label, the caption from the table is used.
            const QByteArray caption = (label ? label->text() : U(r.Caption)).toUtf8();
            named.Caption = caption.constData();
            Criteria.Add(named, AdrFilterSQL, FilterStr);
            continue;
        }
        Criteria.Add(r, AdrFilterSQL, FilterStr);
    }
}

void T_FilterAdrFrm::SetDefGorod()
{
    try {
        // Reset before anything can fail, so each early return or exception below leaves "no
        // default town" and not an earlier value.
        DefGorod_ID = -1;
        bool ok = false;
        const int id = services::ReadConstValue(QStringLiteral("DefGorod_ID"), QStringLiteral("0")).trimmed().toInt(&ok);
        // 0 names no town: a default of 0 would narrow the lists to nothing
        if (!ok || id <= 0)
            return;
        // Locate needs an open book, and this may be the first use of it, so it is opened on
        // demand.
        db::TDataSet& towns = services::Services().RefBook(QStringLiteral("SpGorodCDS"));
        if (!towns.Active())
            towns.Open();
        // A constant that names a town not found in the book is ignored; otherwise the lists would
        // be narrowed to a town the user cannot see.
        if (!towns.Locate(QStringLiteral("ID"), Variant(id)))
            return;
        // Has to be set before ApplyGorodFilter, which reads it when no town is chosen.
        DefGorod_ID = id;
        auto* town = Ed<ui::TOrmelLookupComboBox>(QStringLiteral("GorodDBEdit"));
        // Narrows unless the editor already holds this very town. While FilterEvent is off the
        // call returns at once, and the default takes effect later, when SaveAdrFilters applies
        // the narrowing.
        if (!town || town->Key().IsEmptyOrNull() || town->Key().AsInteger() != id)
            ApplyGorodFilter();
    } catch (const std::exception&) {
        // no default town
    }
}

// Narrows the shared town book by the chosen area, with -1 for none, and then refreshes the town
// list. The guard keeps the book untouched outside the span between SaveAdrFilters and
// RestoreAdrFilters, when there is no saved state to return to.
void T_FilterAdrFrm::ApplyAreaFilter()
{
    if (!FilterEvent || !services::HasServices())
        return;
    FilterByArea(&services::Services().RefBook(QStringLiteral("SpGorodCDS")), KeyOf("AreaDBEdit"), true);
    Reload("GorodDBEdit");
}

// Narrows districts, streets and settlements by town. The town is the chosen one, or else the
// default town if the constant asks for it, or else -1. With the default 12 and an empty town box,
// the three books are narrowed to town 12.
void T_FilterAdrFrm::ApplyGorodFilter()
{
    if (!FilterEvent || !services::HasServices())
        return;
    int town = KeyOf("GorodDBEdit");
    // A settlement without a town decides the streets by itself. The two methods cannot call each
    // other endlessly: this one goes over only when town < 0, and ApplyNpFilter comes back only
    // when town >= 0.
    if (town < 0 && KeyOf("NPDBEdit") >= 0) {
        ApplyNpFilter();
        return;
    }
    // no town chosen: the default town narrows the lists when the constant asks for it
    if (town < 0 && ShowDefaultTown && DefGorod_ID > 0)
        town = DefGorod_ID;
    for (const char* book : {"SpRaiCDS", "SpStreetCDS", "SpNpCDS"}) {
        // One book that cannot be filtered must not keep the others from being narrowed, hence the
        // try inside the loop.
        try {
            FilterByGorod(&services::Services().RefBook(QString::fromLatin1(book)), town, true);
        } catch (const std::exception&) {
        }
    }
    // The drop-downs are refreshed after the loop over the books, so they show the narrowed rows.
    for (const char* edit : {"RaiDBEdit", "StreetDBEdit", "NPDBEdit"})
        Reload(edit);
}

// Narrows the streets after a settlement was chosen or cleared. The constant
// AlwaysSpStreetForSpGorod decides whether streets are looked up by town or by the settlement
// itself.
void T_FilterAdrFrm::ApplyNpFilter()
{
    if (!FilterEvent || !services::HasServices())
        return;
    const int town = KeyOf("GorodDBEdit");
    const int np = KeyOf("NPDBEdit");
    db::TDataSet& streets = services::Services().RefBook(QStringLiteral("SpStreetCDS"));
    if (AlwaysSpStreetForSpGorod) {
        // With a town chosen, ApplyGorodFilter already narrows the streets by it and refreshes the
        // lists, so nothing is left to do here.
        if (town >= 0) {
            ApplyGorodFilter();
            return;
        }
        if (np < 0) {
            // Neither a town nor a settlement is chosen: -1 is passed as the town, the same value
            // that KeyOf gives for "none".
            FilterByGorod(&streets, -1, true);
        } else {
            // the streets of the settlement's town
            db::TDataSet& settlements = services::Services().RefBook(QStringLiteral("SpNpCDS"));
            // Locate moves the book to the settlement's row, and FindField then reads the town
            // from that row, so the order matters. If the settlement is not found or has no town,
            // the streets keep the narrowing they had.
            if (settlements.Locate(QStringLiteral("ID"), Variant(np)))
                if (const db::TField* g = settlements.FindField(QStringLiteral("SpGorod_ID")); g && !g->IsNull())
                    FilterByGorod(&streets, g->AsInteger(), true);
        }
    } else {
        // Without the constant both keys are passed on and the helper chooses between them; either
        // may be -1.
        FilterByNpOrGorod(&streets, np, town, true);
    }
    Reload("StreetDBEdit");
}

// Begins the narrowing: takes down how the shared books stand, then applies area and town. The
// caller must pair it with RestoreAdrFilters, or the other windows keep seeing shortened lists.
void T_FilterAdrFrm::SaveAdrFilters()
{
    if (!services::HasServices())
        return;
    // shown again before it was hidden (a spontaneous show of the window): what was saved is the owner's
    if (!FilterEvent) {
        // The snapshot is taken only while the narrowing is off. A second call in a row would
        // otherwise record this panel's own filters as if they were the owner's, and they could no
        // longer be undone.
        FSaved.clear();
        for (const char* book : {"SpAreaCDS", "SpGorodCDS", "SpStreetCDS", "SpNpCDS", "SpRaiCDS"}) {
            db::TDataSet& ds = services::Services().RefBook(QString::fromLatin1(book));
            // The filter text and the switch are kept separately, because a book may hold a text
            // that is currently turned off.
            FSaved[QString::fromLatin1(book)] = {ds.Filter(), ds.Filtered()};
        }
    }
    // Must come after the snapshot and before the two calls below, which return at once while it
    // is false.
    FilterEvent = true;
    ApplyAreaFilter();
    ApplyGorodFilter();
}

void T_FilterAdrFrm::RestoreAdrFilters()
{
    // the lists are every window's: what this part narrowed goes back as the owner found it
    if (!services::HasServices())
        return;
    // Puts back the text and the switch of each saved book. A book that fails is passed over so
    // the rest are still restored.
    for (const auto& [book, saved] : FSaved) {
        try {
            db::TDataSet& ds = services::Services().RefBook(book);
            // Compared first so that a book which still stands as saved is not filtered anew.
            if (ds.Filter() != saved.Filter)
                ds.SetFilter(saved.Filter);
            if (ds.Filtered() != saved.Filtered)
                ds.SetFiltered(saved.Filtered);
        } catch (const std::exception&) {
        }
    }
    // An empty snapshot makes a second restore harmless, and with FilterEvent off the next
    // SaveAdrFilters takes a fresh one. Changes in the editors no longer reach the shared books
    // from here on.
    FSaved.clear();
    FilterEvent = false;
}

// Tells the panel which register it filters and decides from two constants, AdrDopField1Show and
// AdrDopField2Show, whether the two additional rows appear and under what caption.
void T_FilterAdrFrm::SetReestr(int AReestr)
{
    Reestr = AReestr;
    if (!services::HasServices())
        return;
    for (int n = 1; n <= 2; ++n) {
        QString text;
        // An unreadable constant leaves the text empty, which further down means that the row
        // stays hidden.
        try {
            text = services::ReadConstValue(QStringLiteral("AdrDopField%1Show").arg(n), QString());
        } catch (const std::exception&) {
        }
        // "<caption>|<registers>": shown for a register of the list or of a listed register's kind
        QStringList parts = text.split(QLatin1Char('|'));
        // Allows a closing bar: "Участок|1,5|" splits into three parts and loses the empty last
        // one. For the same reason "Участок|" shrinks to one part and, having no register list,
        // does not show the row.
        if (!parts.isEmpty() && parts.last().isEmpty())
            parts.removeLast();
        bool show = false;
        if (parts.size() == 2) {
            try {
                // The second test runs only when the register is not listed itself. If the kind
                // cannot be determined, the plain list alone decides.
                show = services::IDInCommaList(AReestr, parts[1]) || services::ReestrKindInReestrList(AReestr, parts[1]);
            } catch (const std::exception&) {
                show = services::IDInCommaList(AReestr, parts[1]);
            }
        }
        const QString edit = QStringLiteral("DopField%1Edit").arg(n);
        Criteria.SetRowVisible(edit, show);
        // parts[0] may be read because show can be true only when there were exactly two parts. A
        // hidden row keeps its former caption.
        if (QLabel* label = n == 1 ? DopField1Label : DopField2Label; label && show)
            label->setText(parts[0]);
    }
}

// ---------------------------------------------------------------------------------------------------

T_FilterDocFrm::T_FilterDocFrm(QWidget* AParent)
    : TFilterFragment("_FilterDocFrm", U("Условия фильтрации по документам"), kDoc, AParent)
{
    // Names and remarks are free text, yet they have a book button as well: those two books hold
    // text templates. Editor names must be copied from kDoc letter by letter, since both "DbEdit"
    // and "DBEdit" occur there.
    static const TChooseAction kChoose[] = {
        {"actDocNapr", "DocNaprDbEdit", TChoose::Book, "SpDocNapr", "Справочник направлений документов"},
        {"actDocType", "DocTypeDbEdit", TChoose::BookC3, "SpDocType", "Справочник типов документов", "Litera|S|Литера"},
        {"actDocIst", "DocIstDbEdit", TChoose::Book, "SpDocIst", "Справочник источников документов"},
        {"actDocState", "DocStateDBEdit", TChoose::Book, "SpDocState", "Справочник состояний документов"},
        {"actDocName", "DocNameEdit", TChoose::Book, "SpDocName", "Справочник шаблонов наименований документов"},
        {"actDocPrim", "DocPrimEdit", TChoose::Book, "SpDocPrim", "Справочник шаблонов примечаний документов"},
    };
    Chooser.AddButtons(kChoose, Criteria, this);
}

// Returns the SQL as a new text and adds the readable part to FilterStr, unlike the address panel,
// which appends to both arguments. The auction panel puts the returned text inside an Exists over
// the documents view.
QString T_FilterDocFrm::BuildFilterSQL(QString& FilterStr) const
{
    QString sql;
    Criteria.AddAll("D", sql, FilterStr);
    return sql;
}

T_FilterDatesFrm::T_FilterDatesFrm(QWidget* AParent)
    : TFilterFragment("_FilterDatesFrm", U("Условия фильтрации по событиям"), kDates, AParent)
{
    static const TChooseAction kChoose[] = {
        {"actDateName", "DateNameDBEdit", TChoose::Book, "SpDateName", "Классификатор наименований событий"},
    };
    Chooser.AddButtons(kChoose, Criteria, this);
}

// The conditions name Dat, Prim and SpDateName_ID without a table, so the caller has to set them
// in a subquery over the events.
QString T_FilterDatesFrm::BuildFilterSQL(QString& FilterStr) const
{
    QString sql;
    Criteria.AddAll("D", sql, FilterStr);
    return sql;
}

// ---------------------------------------------------------------------------------------------------

T_FilterClassificationFrm::T_FilterClassificationFrm(QWidget* AParent)
    : TFilterFragment("_FilterClassificationFrm", U("Условия фильтрации по элементам классификации"), kClassification, AParent)
{
    static const TChooseAction kChoose[] = {
        {"actClassificationCategory", "ClassificationCategoryDbEdit", TChoose::Book, "SpClassificationCategory",
            "Справочник категорий классификации"},
        {"actClassification", "ClassificationDbEdit", TChoose::Book, "SpClassification",
            "Справочник наименований элементов классификации"},
    };
    Chooser.AddButtons(kChoose, Criteria, this);
}

// Switches the wording between the two kinds of classification: in an emergency system the element
// is called a stage. It can be called again, since both texts are set anew in either mode.
void T_FilterClassificationFrm::Init(const services::TReestrMenuItem& RM, bool AIsEmergencySystem)
{
    ReestrMenuItem = RM;
    IsEmergencySystem = AIsEmergencySystem;
    if (QWidget* e = Criteria.Editor(QStringLiteral("ClassificationDbEdit")))
        e->setToolTip(AIsEmergencySystem ? U("Стадия") : U("Элемент"));
    // The action was created by AddButtons under the name given in kChoose, so the two names have
    // to stay the same.
    if (auto* a = findChild<QAction*>(QStringLiteral("actClassification")))
        a->setText(AIsEmergencySystem ? U("Стадия") : U("Элемент"));
}

// Gives the condition that limits the categories to the current kind. The second form needs the
// explicit null test, because in SQL a null compared with <> is not true: a category with null or
// 'N' belongs to the ordinary kind, one with 'Y' to the emergency kind.
QString T_FilterClassificationFrm::CategoryCondition() const
{
    return IsEmergencySystem ? QStringLiteral("(IsEmergencySystem='Y')")
                             : QStringLiteral("((IsEmergencySystem is Null) Or (IsEmergencySystem<>'Y'))");
}

QString T_FilterClassificationFrm::BuildFilterSQL(QString& FilterStr) const
{
    QString sql;
    Criteria.AddAll("D", sql, FilterStr);
    return sql;
}

// The date does not appear in the text of BuildFilterSQL; the caller has to fetch it here and
// apply it to the subquery itself.
TDateTime T_FilterClassificationFrm::OnDate() const
{
    return Criteria.DateOf(QStringLiteral("ClassificationOnDatEdit"));
}

// The operator box of the category row is also handed to the caller, for the Exists built around
// the conditions.
QString T_FilterClassificationFrm::ExistsOperator() const
{
    return Criteria.Op(QStringLiteral("ClassificationCategoryZedit"));
}

// ---------------------------------------------------------------------------------------------------

T_FilterComFrm::T_FilterComFrm(QWidget* AParent)
    : TFilterFragment("_FilterComFrm", U("Условия фильтрации по комиссиям"), kCom, AParent)
{
    static const TChooseAction kChoose[] = {
        {"actComQType", "ComQTypeDBEdit", TChoose::Book, "SpQType", "Справочник типов вопросов на комиссию"},
    };
    Chooser.AddButtons(kChoose, Criteria, this);
}

QString T_FilterComFrm::BuildFilterSQL(QString& FilterStr) const
{
    QString sql;
    Criteria.AddAll("D", sql, FilterStr);
    // The pointer is used without a test because kCom creates this editor for every panel of the
    // class. Index 1 means removed from control, 2 means not removed; other values add nothing.
    const int control = Ed<QComboBox>(QStringLiteral("IsRemovedControlCB"))->currentIndex();
    if (control == 1 || control == 2) {
        // the builders' conditions end with "and": the flag follows them on a line of its own
        const QString flag = control == 1 ? U("IsNull(IsRemovedControl,'N')='Y' /*Снят с контроля*/")
                                          : U("IsNull(IsRemovedControl,'N')<>'Y' /*Не снят с контроля*/");
        // The flag is the last piece and has no "and" behind it, unlike the rows before it, so a
        // caller joining this text to more conditions must allow for both endings. When no other
        // row is filled there is no leading line break. A null column counts as 'N', that is, as
        // not removed.
        sql += (sql.isEmpty() ? QString() : CRLF) + flag;
    }
    return sql;
}

T_FilterChangesFrm::T_FilterChangesFrm(QWidget* AParent)
    : TFilterFragment("_FilterChangesFrm", U("Условия фильтрации по записям об изменениях"), kChanges, AParent)
{
}

QString T_FilterChangesFrm::BuildFilterSQL(QString& FilterStr) const
{
    QString sql;
    Criteria.AddAll("D", sql, FilterStr);
    return sql;
}

T_FilterUserOperFrm::T_FilterUserOperFrm(QWidget* AParent)
    : TFilterFragment("_FilterUserOperFrm", U("Условия фильтрации по записям об изменениях"), kUserOper, AParent)
{
}

QString T_FilterUserOperFrm::BuildFilterSQL(QString& FilterStr) const
{
    QString sql;
    Criteria.AddAll("D", sql, FilterStr);
    return sql;
}

TServitudeFilterFrm::TServitudeFilterFrm(QWidget* AParent)
    : TFilterFragment("ServitudeFilterFrm", U("ServitudeFilterFrm"), kServitude, AParent)
{
    // The subject button names no book: the kind TChoose::Subject stands in place of a book name
    // and a title.
    static const TChooseAction kChoose[] = {
        {"actReason", "ReasonEdit", TChoose::Book, "SpServitudeReason", "Классификатор причин обременений"},
        {"actSubj", "SubjEdit", TChoose::Subject},
    };
    Chooser.AddButtons(kChoose, Criteria, this);
}

void TServitudeFilterFrm::BuildFilterSQL(QString& FilterSQL, QString& FilterStr) const
{
    Criteria.AddAll("D", FilterSQL, FilterStr);
    const TDateTime on = Criteria.DateOf(QStringLiteral("OnDatEdit"));
    // A date of zero or less means the box is empty. Otherwise the encumbrance must have been in
    // force on that day, with open ends allowed: for 5 March 2024 the text is '20240305' between
    // BegDat, or 1900 if null, and EndDat, or 2079 if null. It ends with "And" like the other
    // conditions.
    if (on.Value() > 0)
        FilterSQL += QStringLiteral("('") + Ymd(on)
            + U("' BetWeen IsNull(BegDat,'19000101') And IsNull(EndDat,'20790101')) /* На дату*/ And ");
}

T_FilterArSumFrm::T_FilterArSumFrm(QWidget* AParent)
    : TFilterFragment("_FilterArSumFrm", U("_FilterArSumFrm"), kArSum, AParent)
{
}

void T_FilterArSumFrm::BuildFilterSQL(QString& FilterSQL, QString& FilterStr) const
{
    Criteria.AddAll("D", FilterSQL, FilterStr);
}

// ---------------------------------------------------------------------------------------------------

T_FilterAuctionFrm::T_FilterAuctionFrm(QWidget* AParent)
    : TFilterFragment("_FilterAuctionFrm", U("Аукционы/Торги"), kAuction, AParent)
{
    // Tabs is certain to exist here, since kAuction has groups with a bar and the base constructor
    // has already placed them.
    FDocTab = new QWidget(Tabs);
    // A layout built with a widget as parent installs itself on that widget; FilterDocFrm later
    // reaches it through layout().
    new QVBoxLayout(FDocTab);
    Tabs->addTab(FDocTab, U("Документы"));
    // Opening the tab creates the documents panel. The visibility test keeps tab changes made
    // before the window is shown from creating it too early.
    connect(Tabs, &QTabWidget::currentChanged, this, [this](int AIndex) {
        if (Tabs->widget(AIndex) == FDocTab && isVisible())
            FilterDocFrm();
    });
    static const TChooseAction kChoose[] = {
        {"actAuctionPravo", "AuctionPravoEdit", TChoose::Book, "SpAuctionPravo", "Классификатор целей и прав аукциона"},
        {"actSeller", "SellerEdit", TChoose::Book, "SpSeller", "Справочник продавцов/арендодателей"},
        {"actAuctionWayToSell", "AuctionWayToSellEdit", TChoose::Book, "SpAuctionWayToSell", "Классификатор способов продажи"},
        {"actAuctionState", "AuctionStateEdit", TChoose::Book, "SpAuctionState", "Состояние аукциона"},
        {"actAuctionStateReason", "AuctionStateReasonEdit", TChoose::Book, "SpAuctionStateReason", "Причина состояния аукциона"},
        {"actCom", "AuctionComEdit", TChoose::Book, "SpCom", "Справочник комиссий"},
        {"actStartSumComp", "StartSumCompEdit", TChoose::Subject},
        {"actAuctionBidder", "AuctionBidderEdit", TChoose::Subject},
    };
    Chooser.AddButtons(kChoose, Criteria, this);
}

// Gives the joins that the columns of kAuction rely on. UrFiz is joined twice, for the appraiser
// and for the bidder, so the second needs the alias abUrFiz. The outer joins keep auctions that
// have no appraiser or no bidders. Inside one Exists, conditions on bidder columns have to be met
// by the same bidder row.
QString T_FilterAuctionFrm::ExistsTable()
{
    return QStringLiteral(
        "Auction Left Outer Join UrFiz On UrFiz.ID=Auction.StartSumComp_ID Left Outer Join AuctionBidder On "
        "AuctionBidder.Auction_ID=Auction.ID Left Outer Join UrFiz abUrFiz On abUrFiz.ID=AuctionBidder.Bidder_ID");
}

// Creates the documents panel on first demand and returns the same one afterwards. The tab page is
// its Qt parent and deletes it, so callers must not.
T_FilterDocFrm* T_FilterAuctionFrm::FilterDocFrm()
{
    if (!_FilterDocFrm) {
        _FilterDocFrm = new T_FilterDocFrm(FDocTab);
        // The nested panel takes over this panel's Item before it is placed in the layout and can
        // be shown, so it works for the same item from the start.
        _FilterDocFrm->Criteria.Item = Criteria.Item;
        FDocTab->layout()->addWidget(_FilterDocFrm);
    }
    return _FilterDocFrm;
}

// Puts together the "A" rows, the inspection choice and the "B" rows, in that order, and then the
// documents. The pieces written here end with "and" like the builders' own, so the caller has to
// deal with the last one.
void T_FilterAuctionFrm::BuildFilterSQL(QString& AuctionFilterSQL, QString& FilterStr) const
{
    Criteria.AddAll("A", AuctionFilterSQL, FilterStr);
    const int inspection = Ed<QComboBox>(QStringLiteral("PossibilityInspectionEdit"))->currentIndex();
    if (inspection == 1)
        AuctionFilterSQL += CRLF + U("(IsNull(Auction.PossibilityInspection,'N') = 'Y') /*Возможность осмотра (Да)*/ and");
    else if (inspection == 2)
        AuctionFilterSQL += CRLF + U("(IsNull(Auction.PossibilityInspection,'N') <> 'Y') /*Возможность осмотра (Нет)*/ and");
    Criteria.AddAll("B", AuctionFilterSQL, FilterStr);
    // If the tab has not been opened and nobody asked for the panel, no document criteria can have
    // been entered, and it is not created merely to find that out.
    if (_FilterDocFrm) {
        try {
            const QString docs = _FilterDocFrm->BuildFilterSQL(FilterStr);
            // The document conditions become a subquery over sysDocsView, aliased Docs, whose
            // Key_ID is matched with Auction.ID. The empty date means no date restriction.
            AddExistsCondition(docs, QStringLiteral("sysDocsView Docs"), AuctionFilterSQL, FilterStr, QString(), QString(),
                TDateTime(), QStringLiteral("Auction.ID"), QString(), QString(), QStringLiteral("Key_ID"), QString(),
                QStringLiteral("Docs"));
        } catch (const std::exception&) {
            // the documents part adds nothing
        }
    }
}

// Clears the nested documents panel too, if it exists; otherwise its conditions would survive a
// reset of the auction filter.
void T_FilterAuctionFrm::ClearEdits(bool FullClear)
{
    Criteria.Reset();
    if (_FilterDocFrm)
        _FilterDocFrm->ClearEdits(FullClear);
}

// ---------------------------------------------------------------------------------------------------

T_FilterUNPFrm::T_FilterUNPFrm(QWidget* AParent)
    : TFilterFragment("_FilterUNPFrm", U("Условия фильтрации по документам"), kUNP, AParent)
{
    // the debt has only the comparisons: "Заполнено"/"Не заполнено" cannot stand between the call and the value
    if (auto* op = Ed<QComboBox>(QStringLiteral("DolgZEdit"))) {
        op->clear();
        // Takes the first six words of the operator list, so it relies on the comparisons standing
        // in front of the filled and not-filled tests. A change to that order would change what
        // this box offers.
        op->addItems(OperatorWords(TOps::N).mid(0, 6));
    }
    static const TChooseAction kChoose[] = {
        {"actSpUNPType", "UNPTypeDBEdit", TChoose::Book, "SpUNPType", "Классификатор видов платежных операций"},
        {"actSpPlatDocType", "PlatDocTypeDBEdit", TChoose::Book, "SpPlatDocType", "Классификатор типов платежных документов"},
        {"actSpKBK", "KBKDBEdit", TChoose::BookKC3, "SpKBK",
            "Классификатор КБК/аналитических уровней учета платежей и начислений", "KBK|C|КБК", -1, "_SpKBKHistCDS"},
        {"actDolgKBK", "DolgKBKDBEdit", TChoose::BookKC3, "SpKBK",
            "Классификатор КБК/аналитических уровней учета платежей и начислений", "KBK|C|КБК", -1, "_SpKBKHistCDS"},
        {"actUNPState", "UNPStateDBEdit", TChoose::BookC3, "SpUNPState", "Классификатор состояний платежных операций ЗУ",
            "Litera|S|Литера"},
    };
    Chooser.AddButtons(kChoose, Criteria, this);
    // a payment scheme told: the periods of its period type
    Criteria.ListBaseFilter[QStringLiteral("PeriodDBEdit")] = [this] {
        // The lambda reads UNPThreme when the list is filtered, so a scheme set later by
        // SetUNPReestr still counts. Scheme 0 gives an empty text and leaves the periods
        // unrestricted; period type 3, for instance, gives "SpPeriodType_ID=3".
        const int type = UNPThreme != 0 ? PeriodTypeOfTheme(UNPThreme) : 0;
        return type != 0 ? QStringLiteral("SpPeriodType_ID=%1").arg(type) : QString();
    };
    Criteria.FilterListOnEnter(QStringLiteral("PeriodDBEdit"));
    CheckDefaultState();
}

// Ticks state 2 when nothing is ticked yet and leaves a choice of the user alone. BuildFilterSQL
// treats this same number as the default, so the two places must be changed together.
void T_FilterUNPFrm::CheckDefaultState()
{
    auto* states = Ed<ui::TOrmelCheckComboBox>(QStringLiteral("UNPStateDBEdit"));
    if (!states || !GetCheckComboIDArray(states).empty())
        return;
    // The list needs its entries before one of them can be ticked, and at construction time
    // showEvent has not filled it yet.
    Criteria.FillReferenceLists();
    SetCheckComboStates(states, {2});
}

void T_FilterUNPFrm::SetUNPReestr(int AReestr, int AUNPReestr, int AUNPThreme)
{
    Reestr = AReestr;
    // For registers 115 and 170 the stored payment register is 0, but the label lookup below still
    // uses the argument: (115, 7, 0) stores 0 and takes the label from row 7.
    UNPReestr = AReestr == 115 || AReestr == 170 ? 0 : AUNPReestr;
    UNPThreme = AUNPThreme;
    // Set back to the general label first, so that the label of an earlier register does not stay
    // when the new one has none or the book cannot be read.
    KBKLabel = QStringLiteral("КБК");
    if (services::HasServices()) {
        try {
            db::TDataSet& regs = services::Services().RefBook(QStringLiteral("SpUNPReestrCDS"));
            if (!regs.Active())
                regs.Open();
            if (regs.Locate(QStringLiteral("ID"), Variant(AUNPReestr)))
                if (const db::TField* f = regs.FindField(QStringLiteral("KBKLabel")); f && !f->AsString().trimmed().isEmpty())
                    KBKLabel = f->AsString().trimmed();
        } catch (const std::exception&) {
        }
    }
    // The payment row and the debt row both ask for this code and have to show the same label.
    for (const char* name : {"KBKDBEdit", "DolgKBKDBEdit"}) {
        if (QWidget* e = Criteria.Editor(QString::fromLatin1(name)))
            e->setToolTip(KBKLabel);
        if (QLabel* label = Criteria.RowLabel(QString::fromLatin1(name)))
            label->setText(KBKLabel);
    }
}

// This operator box belongs to the payment type row and is handed out for the Exists that the
// caller builds around the payment conditions.
QString T_FilterUNPFrm::ExistsOperator() const
{
    return Criteria.Op(QStringLiteral("UNPTypeZEdit"));
}

// Fills two separate texts: conditions on the payment rows, meant for a subquery, and one
// condition on the debt of the main record. The readable part of both goes into FilterStr.
void T_FilterUNPFrm::BuildFilterSQL(QString& UNachPlatFilterSQL, QString& DolgFilterSQL, QString& FilterStr) const
{
    for (const TCriterion& r : Criteria.Rows()) {
        if (qstrcmp(r.Acc, "D") == 0) {
            Criteria.Add(r, UNachPlatFilterSQL, FilterStr);
        } else if (qstrcmp(r.Acc, "K") == 0) {
            TCriterion kbk = r;
            // Holds the bytes that kbk.Caption points to and must therefore outlive the call of
            // Criteria.Add. With the register's label as caption, the summary uses the same word
            // as the screen.
            const QByteArray caption = KBKLabel.toUtf8();
            kbk.Caption = caption.constData();
            Criteria.Add(kbk, UNachPlatFilterSQL, FilterStr);
        } else if (qstrcmp(r.Acc, "S") == 0) {
            // the default state alone makes no filter
            auto* states = Ed<ui::TOrmelCheckComboBox>(QString::fromLatin1(r.Edit));
            const std::vector<int> ids = GetCheckComboIDArray(states);
            // State 2 is ticked without the user's doing, so alone it must not count as a filter.
            // With a condition already in the text, or with another state or operator, the row is
            // added: state 2 alone gives nothing, state 2 together with a sum gives both
            // conditions. The caller has to pass in an empty text for this test to work.
            if (UNachPlatFilterSQL.isEmpty() && Criteria.Op(r) == QLatin1String("=") && ids.size() == 1 && ids[0] == 2)
                continue;
            Criteria.Add(r, UNachPlatFilterSQL, FilterStr);
        }
    }
    // Without an amount there is no debt condition, and DolgFilterSQL keeps what the caller put in
    // it.
    if (!Criteria.HasValue(QStringLiteral("DolgEdit")))
        return;
    TDateTime on = Criteria.DateOf(QStringLiteral("DolgDat"));
    // An empty date box means the debt as of today.
    if (on.Value() <= 0)
        on = TDateTime::Today();
    const QString kind = GetCheckComboIDs(Ed<ui::TOrmelCheckComboBox>(QStringLiteral("DolgNachDBEdit")), true);
    const QString kbk = GetCheckComboIDs(Ed<ui::TOrmelCheckComboBox>(QStringLiteral("DolgKBKDBEdit")), true);
    // A callback, if one is set, decides whether the register lists subjects; otherwise the
    // services are asked, and without services the answer is no.
    const bool subject = IsSubjectReestr
        ? IsSubjectReestr(Reestr)
        : (services::HasServices() && services::IsReestrInItem(Reestr, QStringLiteral("sUrFiz")));
    const auto* value = Ed<ui::TOrmelCurrencyEdit>(QStringLiteral("DolgEdit"));
    // QString::number writes a point as decimal sign whatever the user's locale is, which is what
    // SQL needs.
    QString number = QString::number(value->value(), 'f', value->decimals());
    // Cuts zeros only behind a decimal point: 1500.50 becomes 1500.5, and 100.00 becomes 100. and
    // then 100. Without the test for the point, a whole number such as 100 would shrink to 1.
    if (number.contains(QLatin1Char('.'))) {
        while (number.endsWith(QLatin1Char('0')))
            number.chop(1);
        if (number.endsWith(QLatin1Char('.')))
            number.chop(1);
    }
    // the operator box is editable: only a comparison of the list goes into the text
    const QString op = ComparisonOperator(Criteria.Op(QStringLiteral("DolgZEdit")), U("Долг"));
    // A typed operator that is not a known comparison drops the debt condition altogether,
    // including what the caller may have passed in, and the summary does not mention the debt.
    if (op.isEmpty()) {
        DolgFilterSQL.clear();
        return;
    }
    // For a subject register the payments are linked by Subj_ID, otherwise by Arenda_ID, and M.ID
    // moves to the matching argument of the function. Both forms need the main table to carry the
    // alias M.
    const QString link = subject ? QStringLiteral("Subj_ID") : QStringLiteral("Arenda_ID");
    const QString args = subject ? QStringLiteral("0, M.ID,0,'") : QStringLiteral("0, 0,M.ID,'");
    // The Exists requires at least one payment row for the record before the debt is compared. The
    // line break behind the "--" comment is essential, as otherwise the function call would belong
    // to the comment. For a subject on 5 March 2024 with no code and no kind chosen, the call
    // reads dbo.UGetDolgOnDat(0, M.ID,0,'20240305',0,0), followed by operator and amount. The text
    // replaces the argument and has no trailing "and".
    DolgFilterSQL = QStringLiteral("Exists(Select ID From UNachPlat With (NoLock) Where ") + link
        + U("=M.ID) And --Есть начисления") + CRLF + QStringLiteral("dbo.UGetDolgOnDat(") + args + Ymd(on) + QStringLiteral("',")
        + (kbk.isEmpty() ? QStringLiteral("0") : kbk) + QLatin1Char(',') + (kind.isEmpty() ? QStringLiteral("0") : kind)
        + QLatin1Char(')') + op + number;
    FilterStr += U("Долг, ");
}

// ---------------------------------------------------------------------------------------------------

T_FilterLNaznFrm::T_FilterLNaznFrm(QWidget* AParent)
    : TFilterFragment("_FilterLNaznFrm", U("Типы использования"), kLNazn, AParent)
{
}

// Makes a separate Exists for each of the four kinds of use, so the kinds may be met by different
// LNazn rows of the same object. MainKeyField and ForeignKey tie the subquery to the caller's
// record.
void T_FilterLNaznFrm::BuildFilterSQL(
    QString& FilterSQL, QString& FilterStr, const QString& MainKeyField, const QString& ForeignKey, bool ForArenda) const
{
    // Describes one subquery: which rows of kLNazn feed it, which joins it selects from, and which
    // editors give its date and operator.
    struct TGroup {
        // Tag given to AddAll; it has to equal the tag of the rows in kLNazn.
        const char* Acc;
        // Joins of the subquery. The marker $M is passed on from here as it stands.
        const char* Table;
        // Table whose period is compared with the date: LNazn itself for the first group, the rate
        // table for the other three.
        const char* DateAlias;
        // Name of the date editor in kLNazn. It is one of the untagged rows, so the date does not
        // reach the SQL through AddAll.
        const char* OnDate;
        // Name of the operator box whose operator is applied to the Exists as a whole.
        const char* Op;
        const char* Caption;
    };
    // In the second entry two On clauses follow two joins: the first belongs to the inner pair,
    // SpKvartalNazn with its rates, and the second joins that pair to LNazn. Swapping the clauses
    // would break the statement.
    static const TGroup groups[] = {
        {"1", "LNazn Left Outer Join SpLNaznK On LNazn.SpLNazn_ID=SpLNaznK.Sp_ID", "LNazn", "LNaznOnDatEdit", "LNaznZEdit",
            "Общее использование"},
        {"2",
            "LNazn Left Outer Join SpKvartalNazn  Left Outer Join SpKvartalNaznK On SpKvartalNaznK.Sp_ID=SpKvartalNazn.ID On "
            "SpKvartalNazn.SpKvartal_ID=$M.SpKvartal_ID And SpKvartalNazn.SpLKNazn_ID=LNazn.SpLKNazn_ID",
            "SpKvartalNaznK", "LKNaznOnDatEdit", "LKNaznZEdit", "Кадастровая оценка"},
        {"3",
            "LNazn Left Outer Join SpZonaNaznK On SpZonaNaznK.SpZona_ID=$M.SpKvartal_ID And "
            "SpZonaNaznK.SpLZNazn_ID=LNazn.SpLZNazn_ID",
            "SpZonaNaznK", "LZNaznOnDatEdit", "LZNaznZEdit", "Зональная баз.САП"},
        {"4",
            "LNazn Left Outer Join SpZonaNaznNlgK On SpZonaNaznNlgK.SpZona_ID=$M.SpKvartal_ID And "
            "SpZonaNaznNlgK.SpLZNaznNlg_ID=LNazn.SpLZNaznNlg_ID",
            "SpZonaNaznNlgK", "LZNaznNlgOnDatEdit", "LZNaznNlgZEdit", "Ставка земельного налога"},
    };
    for (const TGroup& g : groups) {
        // A fresh text per group keeps the conditions of one kind out of the subquery of another.
        QString sub;
        Criteria.AddAll(g.Acc, sub, FilterStr);
        // For leases the subquery is additionally bound to the object by LNazn.ArObj_ID=arObj.ID,
        // so the caller's query must then provide arObj. Otherwise that part stays empty.
        AddExistsCondition(sub, QString::fromLatin1(g.Table), FilterSQL, FilterStr, U(g.Caption),
            Criteria.Op(QString::fromLatin1(g.Op)), Criteria.DateOf(QString::fromLatin1(g.OnDate)), MainKeyField,
            QString::fromLatin1(g.DateAlias), ForArenda ? QStringLiteral("LNazn.ArObj_ID=arObj.ID") : QString(), ForeignKey,
            QString(), QStringLiteral("LNazn"));
    }
}

} // namespace ormel::client::filters::objects
