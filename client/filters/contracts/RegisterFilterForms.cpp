// The claims register's and the large-family queue's filter windows, and the one place a window that
// builds special conditions for another is made by its class.
#include "client/filters/contracts/FilterWindows.h"

#include "client/forms/WindowRegistration.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlFragments.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/rights/ReestrMenu.h"
#include "db/DataSet.h"
#include "ui/OrmelEditors.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <memory>

namespace ormel::client::filters {

namespace {

using K = TEditKind;

// Captions and SQL comments with Cyrillic letters must come through here, because the literals
// hold UTF-8 bytes. QString::fromLatin1 serves only the plain ASCII names below and would garble
// Russian text.
QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

const QString CRLF = QStringLiteral("\r\n");

// Describes the claims window as data for TCriteriaFilterFrm. A row's first string names its
// operator box and its editor, split by a slash, and the part shared by both is the key the
// methods below use, such as IskState. Rows with an empty column have no condition of their own:
// PlannedAppealEdit is written by BuildOwnConditions, and the contract rows Arenda and ArendaOnDat
// by BuildAfterSubqueries.
TFilterDecl IskDecl()
{
    // the stage rows test the claim's stages with their base and result documents; a stage sum offers no
    // "Отсутствует", which would test nothing here
    const std::vector<TCriterionDecl> stages = {{"IskEtapZEdit/IskEtapEdit", "Исковый этап", TOps::Refs, K::CheckList,
                                                    "IskEtap.SpIskEtap_ID", "Исковый этап", "etap", "SpIskEtapCDS"},
        {"IskBegDatZEdit1/IskBegDatEdit1", "Дата начала", TOps::Numbers, K::Date, "IskEtap.BegDat", "Дата начала", "etap",
            nullptr, 0, "19000101"},
        {"IskBegDatZEdit2/IskBegDatEdit2", "Дата начала", TOps::Numbers, K::Date, "IskEtap.BegDat", "Дата начала", "etap",
            nullptr, 0, "19000101"},
        {"IskEndDatZEdit1/IskEndDatEdit1", "Дата окончания", TOps::Numbers, K::Date, "IskEtap.EndDat", "Дата окончания", "etap",
            nullptr, 0, "20790101"},
        {"IskEndDatZEdit2/IskEndDatEdit2", "Дата окончания", TOps::Numbers, K::Date, "IskEtap.EndDat", "Дата окончания", "etap",
            nullptr, 0, "20790101"},
        {"SumAPZEdit/SumAPEdit", "Сумма АП", TOps::Numbers, K::Number, "IskEtap.SumAP", "Сумма планируемой платы", "etap",
            nullptr, 2},
        {"BegDatFIZEdit/BegDatFIEdit", "Взыскание ФИ/НО с", TOps::Numbers, K::Date, "IskEtap.BegDatFI",
            "Период взыскания ФИ/НО с", "etap", nullptr, 0, "19000101"},
        {"EndDatFIZEdit/EndDatFIEdit", "Взыскание ФИ/НО по", TOps::Numbers, K::Date, "IskEtap.EndDatFI",
            "Период взыскания ФИ/НО по", "etap", nullptr, 0, "20790101"},
        {"BegDatAPZEdit/BegDatAPEdit", "Взыскание АП с", TOps::Numbers, K::Date, "IskEtap.BegDatAP", "Период взыскания АП с",
            "etap", nullptr, 0, "19000101"},
        {"EndDatAPZEdit/EndDatAPEdit", "Взыскание АП по", TOps::Numbers, K::Date, "IskEtap.EndDatAP", "Период взыскания АП по",
            "etap", nullptr, 0, "20790101"},
        {"SumPeniZEdit/SumPeniEdit", "Сумма пени", TOps::Numbers, K::Number, "IskEtap.SumPeni", "Сумма пени", "etap", nullptr, 2},
        {"BegDatPeniZEdit/BegDatPeniEdit", "Взыскание пени с", TOps::Numbers, K::Date, "IskEtap.BegDatPeni",
            "Период взыскания пени с", "etap", nullptr, 0, "19000101"},
        {"EndDatPeniZEdit/EndDatPeniEdit", "Взыскание пени по", TOps::Numbers, K::Date, "IskEtap.EndDatPeni",
            "Период взыскания пени по", "etap", nullptr, 0, "20790101"},
        {"BegDatUVZEdit/BegDatUVEdit", "Взыскание %УВ/НО с", TOps::Numbers, K::Date, "IskEtap.BegDatUV",
            "Период взыскания %УВ/НО с", "etap", nullptr, 0, "19000101"},
        {"EndDatUVZEdit/EndDatUVEdit", "Взыскание %УВ/НО по", TOps::Numbers, K::Date, "IskEtap.EndDatUV",
            "Период взыскания %УВ/НО по", "etap", nullptr, 0, "20790101"},
        {"SumUVZEdit/SumUVEdit", "Сумма УВ", TOps::Numbers, K::Number, "IskEtap.SumUV", "Сумма УВ", "etap", nullptr, 2},
        {"SumOplAPZEdit/SumOplAPEdit", "Оплата АП", TOps::Numbers, K::Number, "IskEtap.SumOplAP", "Сумма оплаты АП", "etap",
            nullptr, 2},
        {"SumOplPEZEdit/SumOplPEEdit", "Оплата ПЕ", TOps::Numbers, K::Number, "IskEtap.SumOplPE", "Сумма оплаты ПЕ", "etap",
            nullptr, 2},
        {"SumOplUVZEdit/SumOplUVEdit", "Оплата УВ", TOps::Numbers, K::Number, "IskEtap.SumOplUV", "Сумма оплаты УВ", "etap",
            nullptr, 2},
        {"SudKatZEdit/SudKatEdit", "Категория суда", TOps::Refs, K::CheckList,
            "(select SpSudKat_ID from SpSud where ID = IskEtap.SpSud_ID)", "Категория суда", "etap", "SpSudKatCDS"},
        {"SudZEdit/SudEdit", "Суд", TOps::Refs, K::CheckList, "IskEtap.SpSud_ID", "Суд", "etap", "SpSudCDS"},
        {"SudFIOZEdit/SudFIOEdit", "Судья", TOps::Refs, K::CheckList, "IskEtap.SpSudFIO_ID", "Судья", "etap", "SpSudFIOCDS"},
        {"SudResultZEdit/SudResultEdit", "Решение суда", TOps::Text, K::Line, "IskEtap.SudResult", "Решение суда", "etap"},
        {"AdmUserZEdit/AdmUserEdit", "Исполнитель этапа", TOps::Refs, K::CheckList, "IskEtap.AdmUsers_ID", "Исполнитель", "etap",
            "rUsersCDS"},
        {"NDocZEdit/NDocEdit", "Номер док.-основания", TOps::Text, K::Line, "D.NDoc", "Номер документа-основания", "etap"},
        {"DDocZEdit/DDocEdit", "Дата док.-основания", TOps::Numbers, K::Date, "D.DDoc", "Дата документа-основания", "etap"},
        {"NDocRZEdit/NDocREdit", "Номер док.-результата", TOps::Text, K::Line, "D2.NDoc", "Номер документа-результата", "etap"},
        {"DDocRZEdit/DDocREdit", "Дата док.-результата", TOps::Numbers, K::Date, "D2.DDoc", "Дата документа-результата", "etap"},
        // the hearing is a moment of the day: its day is compared
        {"RassmDateZEdit/RassmDateEdit", "Дата рассмотрения", TOps::Numbers, K::Date, "Cast(IskEtap.RassmDate As Date)",
            "Дата рассмотрения", "etap"},
        {"RassmDateZEdit2/RassmDateEdit2", "Дата рассмотрения", TOps::Numbers, K::Date, "Cast(IskEtap.RassmDate As Date)",
            "Дата рассмотрения", "etap"},
        {"SudDataVstZEdit/SudDataVstEdit", "Вступление в силу", TOps::Numbers, K::Date, "IskEtap.SudDataVst",
            "Дата вступ-я реш-я в закон. силу", "etap"},
        {"SudDataVstZEdit2/SudDataVstEdit2", "Вступление в силу", TOps::Numbers, K::Date, "IskEtap.SudDataVst",
            "Дата вступ-я реш-я в закон. силу", "etap"},
        {"PrimZEdit/PrimEdit", "Примечание этапа", TOps::Text, K::Line, "IskEtap.Prim", "Примечание этапа", "etap"},
        {"EtapDopInfoZEdit/EtapDopInfoEdit", "Доп. информация этапа", TOps::Text, K::Line, "IskEtap.DopInfo", "Доп. информация",
            "etap"},
        {"SumNUZEdit/SumNUEdit", "Неустойка", TOps::Numbers, K::Number, "IskEtap.SumNU", "Неустойка", "etap", nullptr, 2},
        {"CadCostZEdit/CadCostEdit", "Кадастровая стоимость", TOps::Numbers, K::Number, "IskEtap.CadCost",
            "Кадастровая стоимость", "etap", nullptr, 2},
        {"SumFiZEdit/SumFiEdit", "Фактич. исп-е", TOps::Numbers, K::Number, "IskEtap.SumFI", "Фактич. исп-е", "etap", nullptr, 2},
        {"SumOplFiZEdit/SumOplFiEdit", "Оплата ФИ", TOps::Numbers, K::Number, "IskEtap.SumOplFI", "Сумма оплаты ФИ", "etap",
            nullptr, 2},
        {"ResolutionZEdit/ResolutionEdit", "Резолюция", TOps::Refs, K::CheckList, "IskEtap.SpIskEtapResolution_ID", "Резолюция",
            "etap", "SpIskEtapResolutionCDS"},
        {"CancelReqZEdit/", "Требование расторжения", TOps::Filled, K::OperatorOnly,
            "Case IskEtap.CancelReq When 'Y' Then 'Y' Else Null End", "Требование расторжения", "etap"},
        {"CancelFulfillEdit/", "Исполнение расторжения", TOps::Filled, K::OperatorOnly,
            "Case IskEtap.CancelFulfill When 'Y' Then 'Y' Else Null End", "Исполнение расторжения", "etap"},
        {"EvictionReqZEdit/", "Требование изъятия/выселения", TOps::Filled, K::OperatorOnly,
            "Case IskEtap.EvictionReq When 'Y' Then 'Y' Else Null End", "Требование изъятия/выселения", "etap"},
        {"EvictionFulfillEdit/", "Исполнение изъятия/выселения", TOps::Filled, K::OperatorOnly,
            "Case IskEtap.EvictionFulfill When 'Y' Then 'Y' Else Null End", "Исполнение изъятия/выселения", "etap"},
        {"IsSpisDoneEdit/", "Списание проведено", TOps::Filled, K::OperatorOnly,
            "Case IskEtap.IsSpisDone When 'Y' Then 'Y' Else Null End", "Списание проведено", "etap"},
        {"PlannedAppealEdit/", "Планируется обжалование", TOps::YesNo, K::OperatorOnly, "", ""}};
    // each party's criteria over its subject, M inside the party's subquery
    const char* subject = "IsNull(M.FullName,'')+'#'+IsNull(M.Name,'')";
    // The keys resp, ist and third have no entry under Subqueries. BuildAfterSubqueries takes
    // their text from AState.Parts and wraps it itself, joined with the party's special
    // conditions, so renaming a key here means renaming it there. ObjTab and DocTab declare no
    // rows because the constructor fills them with an embedded part and, for the object, a special
    // condition group.
    return {.Title = "Параметры фильтрации реестра исков",
        .QueryKind = 11,
        .Tabs = {{"MainTab", "Основные данные",
                     {{"KodZEdit/KodEdit", "Код", TOps::Codes, K::Codes, "$M.ID", "Код"},
                         {"IskNameZEdit/IskNameEdit", "Описание иска", TOps::Text, K::Line, "$M.Name", "Описание иска"},
                         {"IskStateZEdit/IskStateEdit", "Состояние иска", TOps::Refs, K::CheckList, "$M.SpIskState_ID",
                             "Состояние иска", "", "SpIskStateCDS"},
                         {"IskResultZEdit/IskResultEdit", "Результат", TOps::Refs, K::CheckList, "$M.SpIskResult_ID",
                             "Результат иска", "", "SpIskResultCDS"},
                         {"DeloNumZEdit/DeloNumEdit", "Номер дела", TOps::Text, K::Line, "$M.DeloNum", "Номер дела"},
                         {"BegDatAllZEdit/BegDatAllEdit", "Начало процесса", TOps::Numbers, K::Date, "$M.BegDat",
                             "Дата начала искового процесса", "", nullptr, 0, "19000101"},
                         {"EndDatAllZEdit/EndDatAllEdit", "Окончание процесса", TOps::Numbers, K::Date, "$M.EndDat",
                             "Дата окончания искового процесса", "", nullptr, 0, "20790101"},
                         {"ZadolgBegDatZEdit/ZadolgBegDatEdit", "Взыскание задолж. с", TOps::Numbers, K::Date, "$M.ZadolgBegDat",
                             "Дата начала взыскания задолж-ти", "", nullptr, 0, "19000101"},
                         {"ZadolgEndDatZEdit/ZadolgEndDatEdit", "Взыскание задолж. по", TOps::Numbers, K::Date, "$M.ZadolgEndDat",
                             "Дата оконч-я взыскания задолж-ти", "", nullptr, 0, "20790101"},
                         {"PenaltyBegDatZEdit/PenaltyBegDatEdit", "Взыскание пени/штрафов  с", TOps::Numbers, K::Date,
                             "$M.PenaltyBegDat", "Дата начала взыскания пени/штрафов", "", nullptr, 0, "19000101"},
                         {"PenaltyEndDatZEdit/PenaltyEndDatEdit", "Взыскание пени по", TOps::Numbers, K::Date, "$M.PenaltyEndDat",
                             "Дата оконч-я взыскания пени/штрафов", "", nullptr, 0, "20790101"},
                         {"IskKatZEdit/IskKatEdit", "Категория иска", TOps::Refs, K::CheckList, "$M.SpIskKat_ID",
                             "Категория иска", "", "SpIskKatCDS"},
                         {"IskPrimZEdit/IskPrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание процесса"},
                         {"DopInfoZEdit/DopInfoEdit", "Доп. информация", TOps::Text, K::Line, "$M.DopInfo", "Доп. информация"},
                         {"IskAdmUserZEdit/IskAdmUserEdit", "Исполнитель", TOps::Refs, K::CheckList, "$M.AdmUsers_ID",
                             "Исполнитель", "", "rUsersCDS"}}},
            {"EtapTab", "Исковые этапы", stages},
            {"SubjTab", "Ответчик",
                {{"SubjZEdit/SubjEdit", "Ответчик", TOps::Text, K::Line, subject, "Ответчик", "resp"},
                    {"SubjINNZEdit/SubjINNEdit", "ИНН ответчика", TOps::Text, K::Line, "M.INN", "ИНН ответчика", "resp"}}},
            {"IstTab", "Истец",
                {{"IstZEdit/IstEdit", "Истец", TOps::Text, K::Line, subject, "Истец", "ist"},
                    {"IstINNZEdit/IstINNEdit", "ИНН истца", TOps::Text, K::Line, "M.INN", "ИНН истца", "ist"}}},
            {"ThirdSideTab", "Третьи лица",
                {{"ThirdSideZEdit/ThirdSideEdit", "Третьи лица", TOps::Text, K::Line, subject, "Третьи лица", "third"},
                    {"ThirdSideINNZEdit/ThirdSideINNEdit", "ИНН третьих лиц", TOps::Text, K::Line, "M.INN", "ИНН третьи лица",
                        "third"}}},
            {"DogTab", "Договор",
                {{"Arenda", "Договор", TOps::Presence, K::OperatorOnly, "", ""},
                    {"/ArendaOnDatEdit", "Договор на дату", TOps::Fixed, K::OnDate, "", ""}}},
            {"ObjTab", "Объект", {}}, {"DocTab", "Документы", {}},
            {"OtherTab", "Файлы",
                {{"FileZedit/", "Файлы", TOps::Presence, K::OperatorOnly, "", ""},
                    {"FileNameZEdit/FileNameEdit", "Имя файла", TOps::Text, K::Line, "Name", "Имя файла", "files"},
                    {"FilePrimZEdit/FilePrimEdit", "Примечание к файлу", TOps::Text, K::Line, "Prim", "Примечание к файлу",
                        "files"}}}},
        .Subqueries = {{"files", "Files", "Key_ID", "$M.ID", "Файлы", "FileZedit"},
            {"@docs", "sysDocsView Docs", "Key_ID", "$M.ID", "", nullptr, nullptr, "Docs", nullptr, kClaimDocs},
            {"etap",
                "IskEtap left outer join docs D on D.ID=IskEtap.Docs_ID left outer join SpDocType sp on D.SpDocType_Id=sp.id\r\n"
                "        left outer join docs D2 on D2.ID=IskEtap.DocsOUT_ID left outer join SpDocType sp2 on "
                "D2.SpDocType_Id=sp2.id",
                "Isk_id", "$M.ID", "Исковые этапы", nullptr, nullptr, "IskEtap"},
            {"@objadr", "Adr", "Key_ID", "$M.Obj_ID", "Адрес объекта"}},
        .FullClearCaption = "Очистить полностью (показать все иски)",
        .QuickSection = "Isk",
        .QuickGroups = {U("QFilterMainCB|Основные данные|InMain"), U("QFilterAdrCB|Адрес объекта|InAdr")}};
}

} // namespace

// Compares the name exactly, case included, and hands ownership of the new window to the caller.
// The window is only constructed here; RunSpecialPicker still has to initialise it and put it into
// picker mode before it is shown.
std::unique_ptr<TCriteriaFilterFrm> MakeNestedFilterWindow(const QString& AClass, QWidget* AParent)
{
    if (AClass == QLatin1String("TArendaFilterFrm"))
        return std::make_unique<TArendaFilterFrm>(AParent);
    if (AClass == QLatin1String("TLArendaFilterFrm"))
        return std::make_unique<TLArendaFilterFrm>(AParent);
    if (AClass == QLatin1String("TUrFizFilterFrm"))
        return std::make_unique<TUrFizFilterFrm>(AParent);
    if (AClass == QLatin1String("TUppJournalFilterFrm"))
        return std::make_unique<TUppJournalFilterFrm>(AParent);
    if (AClass == QLatin1String("TIskReestrFilterFrm"))
        return std::make_unique<TIskReestrFilterFrm>(AParent);
    if (AClass == QLatin1String("TCMCFilterFrm"))
        return std::make_unique<TCMCFilterFrm>(AParent);
    // Null is a normal answer, not an error. It sends RunSpecialPicker on to the window registry,
    // which is the path TAppartFilterFrm and TLandFilterFrm take when the object menus below ask
    // for them.
    return nullptr;
}

// Shows the filter window of class AClass modally and returns its condition and description. The
// result is true only if the user accepted; on cancel, on an unregistered class or on a failed
// initialisation AWhere and AStr stay untouched, so a caller can keep its former condition.
// Classes known to MakeNestedFilterWindow are built directly, the rest through the registry.
bool RunSpecialPicker(QWidget* AOwner, const QString& AClass, const QString& AWorkName, QString& AWhere, QString& AStr,
    const TPickerOptions& AOptions)
{
    // Zero stands for "no register item". It stays zero when the work name is empty, when the
    // lookup finds nothing and when the lookup throws, and both paths below accept it.
    int item = 0;
    if (!AWorkName.isEmpty()) {
        try {
            if (const services::TReestrMenuItem* i = services::GetReestrItemByWorkName(AWorkName))
                item = int(i->ID);
        } catch (const std::exception&) {
            item = 0; // without the tree item the window filters with an empty one
        }
    }
    // The window has AOwner as its Qt parent but is owned by the unique_ptr, so it is destroyed on
    // leaving this block and does not pile up under the owner. Its results must therefore be
    // copied out before the return.
    if (std::unique_ptr<TCriteriaFilterFrm> w = MakeNestedFilterWindow(AClass, AOwner)) {
        // Without a register item Init is not called at all, while the registry path further down
        // still initialises its window and passes RM as 0.
        if (item)
            w->Init(item);
        // The journal window has a preparation of its own, which takes UNPReestr and not
        // FullClear. For the other windows it is the reverse: FullClear counts and UNPReestr is
        // ignored. Either call must come before exec, since that blocks until the user closes the
        // window.
        if (auto* upp = dynamic_cast<TUppJournalFilterFrm*>(w.get()))
            upp->PrepareAsBuilder(AOptions.UNPReestr);
        else
            w->PrepareAsPicker(AOptions.FullClear);
        if (w->exec() != QDialog::Accepted)
            return false;
        AWhere = w->WhereFilterSQL;
        AStr = w->FilterStr;
        return true;
    }
    // a window of another library, through the registry
    if (!services::IsServiceWindowRegistered(AClass))
        return false;
    std::unique_ptr<services::IServiceWindow> w = services::CreateServiceWindow(AClass);
    // The filter interface is looked for on the widget, not on the service window that holds it. A
    // registered window that is no filter gives null here, and the call ends like a cancelled one.
    auto* f = dynamic_cast<services::IFilterWindow*>(w->Widget());
    if (!f)
        return false;
    // Picker mode is set before the window's initialisation on this path, whereas the windows
    // built above are initialised first. Keep f within the lifetime of w, because it points into
    // the widget w holds.
    f->PrepareAsPicker(AOptions.FullClear);
    // The short circuit matters: a window whose initialisation fails is never shown, and the
    // caller sees the same false as after a cancel.
    if (!services::InitServiceWindow(*w, AClass, QString(), {{"RM", item}}) || w->ShowModal() != QDialog::Accepted)
        return false;
    // The result is taken by value while w still exists; the window goes away when the function
    // returns.
    const services::IFilterWindow::TResult r = f->FilterResult();
    AWhere = r.WhereFilterSQL;
    AStr = r.FilterStr;
    return true;
}

// Runs the sub-filter through the callback it is given and stores an accepted result in the pair's
// two memos. An empty callback, or one that returns false, leaves the memos as they were. An
// accepted but empty result does overwrite them, which is how a user removes a condition by
// clearing the nested window.
void BuildSpecialCondition(const TSubFilterRun& ARun, TSpecialCondition& APair, const QString& AClass, const QString& AWorkName)
{
    // The callback fills locals first, so whatever a cancelled run may have written into them
    // never reaches the memos.
    QString where, str;
    if (!ARun || !ARun(AClass, AWorkName, where, str))
        return;
    APair.SQLMemo->setPlainText(where);
    APair.StrMemo->setPlainText(str);
}

// Same storing rule as BuildSpecialCondition, but it calls the picker above directly instead of a
// callback and tells the caller whether the user accepted. The condition and its description are
// replaced together, so the two memos keep describing the same choice.
bool RunSpecialPicker(
    QWidget* AOwner, TSpecialCondition& APair, const QString& AClass, const QString& AWorkName, const TPickerOptions& AOptions)
{
    QString where, str;
    if (!RunSpecialPicker(AOwner, AClass, AWorkName, where, str, AOptions))
        return false;
    APair.SQLMemo->setPlainText(where);
    APair.StrMemo->setPlainText(str);
    return true;
}

// The base constructor builds the tabs from IskDecl first, which is why Tab() can be asked for
// them by name here. Within the body the order matters too: each AddSpecialConditionGroup call has
// to come before the code that connects or sets a menu on its button, and the book pickers before
// the label links at the end, which look up one of their actions.
TIskReestrFilterFrm::TIskReestrFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(IskDecl(), AParent)
{
    setObjectName(QStringLiteral("IskReestrFilterFrm"));
    VeryImpCheck = new QCheckBox(U("Особо важный этап"), Tab(QStringLiteral("MainTab")));
    VeryImpCheck->setObjectName(QStringLiteral("VeryImpCheck"));
    // Inserts before the layout's last item, which therefore stays last: with five items the box
    // gets index 4. For an empty layout the index is -1, which Qt takes as "append". If the page's
    // layout is not a box layout, the check box remains a child of the page without being placed.
    if (auto* v = qobject_cast<QBoxLayout*>(Tab(QStringLiteral("MainTab"))->layout()))
        v->insertWidget(v->count() - 1, VeryImpCheck);
    AddSpecialConditionGroup(
        Tab(QStringLiteral("SubjTab")), U("Особые условия на ответчика"), MoreRespondent, SubjFilterBtn, QStringLiteral("Subj"));
    AddSpecialConditionGroup(
        Tab(QStringLiteral("IstTab")), U("Особые условия на истца"), MorePlaintiff, PlaintiffFilterBtn, QStringLiteral("Ist"));
    AddSpecialConditionGroup(Tab(QStringLiteral("ThirdSideTab")), U("Особые условия на третьи лица"), MoreThirdSide,
        ThirdSideFilterBtn, QStringLiteral("ThirdSide"));
    AddSpecialConditionGroup(
        Tab(QStringLiteral("DogTab")), U("Особые условия на договор"), MoreArenda, ArendaFilterBtn, QStringLiteral("Arenda"));
    // All three parties are subjects, so their buttons open the same window and differ only in the
    // pair that receives the result. The lambda keeps a pointer to a member of this window, and
    // the connection ends with the window, so the pointer cannot outlive its target.
    for (const auto& [button, pair] : {std::pair {SubjFilterBtn, &MoreRespondent}, std::pair {PlaintiffFilterBtn, &MorePlaintiff},
             std::pair {ThirdSideFilterBtn, &MoreThirdSide}})
        connect(button, &QPushButton::clicked, this,
            [this, pair] { RunSpecialPicker(this, *pair, QStringLiteral("TUrFizFilterFrm"), QStringLiteral("sUrFiz")); });
    // the contract's window is the lease's or the land lease's, as the user picks
    auto* contracts = new QMenu(ArendaFilterBtn);
    // Ties each menu entry to a register number, a window class and a work name.
    // BuildAfterSubqueries uses the number to choose the table: 115 reads from Arenda, anything
    // else from LArenda. A new kind of contract therefore needs a branch there as well as an entry
    // here.
    for (const auto& [name, caption, reestr, window, work] :
        {std::tuple {"ChooseDogPM_Appart", "Имущество", 115, "TArendaFilterFrm", "sArenda"},
            std::tuple {"ChooseDogPM_Land", "Земля", 170, "TLArendaFilterFrm", "sLArenda"}}) {
        QAction* a = contracts->addAction(U(caption));
        a->setObjectName(QString::fromLatin1(name));
        // The init captures copy the loop's values into the lambda, since it runs long after the
        // loop has ended. The copied window and work pointers refer to string literals, which live
        // as long as the program.
        connect(a, &QAction::triggered, this, [this, reestr = reestr, window = window, work = work] {
            RunSpecialPicker(this, MoreArenda, QString::fromLatin1(window), QString::fromLatin1(work));
            if (!MoreArenda.SQL().isEmpty())
                DogReestr = reestr;
        });
    }
    // With a menu set, pressing the button opens it, so this button needs no clicked handler like
    // those of the parties.
    ArendaFilterBtn->setMenu(contracts);
    // the claim's object: built in the premises or the land window, as the user picks
    AddSpecialConditionGroup(
        Tab(QStringLiteral("ObjTab")), U("Особые условия на объект"), MoreObj, ObjFilterBtn, QStringLiteral("Obj"));
    // The callback handed to BuildSpecialCondition for the object's windows. It passes FullClear
    // as true, while the party and contract buttons above call the picker with the default
    // options.
    RunSubFilter = [this](const QString& AClass, const QString& AWorkName, QString& AWhere, QString& AStr) {
        return RunSpecialPicker(this, AClass, AWorkName, AWhere, AStr, {.FullClear = true});
    };
    auto* objects = new QMenu(ObjFilterBtn);
    ChooseObjPM_Appart = objects->addAction(U("Объекты имущества"));
    ChooseObjPM_Appart->setObjectName(QStringLiteral("ChooseObjPM_Appart"));
    ChooseObjPM_Land = objects->addAction(U("Земельные участки"));
    ChooseObjPM_Land->setObjectName(QStringLiteral("ChooseObjPM_Land"));
    // The numbers 80 and 82 come back in BuildAfterSubqueries, which reads from Appart for 80 and
    // from Land for anything else. The condition text is written against the columns of the chosen
    // window's table, so number and window class must stay matched.
    for (const auto& [action, reestr, window, work] : {std::tuple {ChooseObjPM_Appart, 80, "TAppartFilterFrm", "sAppartTable"},
             std::tuple {ChooseObjPM_Land, 82, "TLandFilterFrm", "sLandTable"}})
        connect(action, &QAction::triggered, this, [this, reestr = reestr, window = window, work = work] {
            BuildSpecialCondition(RunSubFilter, MoreObj, QString::fromLatin1(window), QString::fromLatin1(work));
            if (!MoreObj.SQL().isEmpty())
                ObjReestr = reestr;
        });
    ObjFilterBtn->setMenu(objects);
    // the claim's address (its object or its contract's main object), the object's address, the documents
    FEmbedded.AddHosts(*this,
        {{"Adr", "MainTab", "AdrGDFormDisplay", "Адрес", nullptr},
            {"ObjAdr", "ObjTab", "ObjAdrGDFormDisplay", "Адрес объекта", "@objadr"},
            {"Doc", "DocTab", "DocGDFormDisplay", "Документы", "@docs"}});
    // The first string of each entry is a row key from IskDecl, such as SudKat for
    // SudKatZEdit/SudKatEdit, and the second names the action. A renamed row has to be renamed
    // here as well. This call must precede the label links below, because they find actIskKat by
    // its object name.
    AddBookPickers(*this,
        {{"IskState", "actIskState", "Классификатор состояний искового процесса"},
            {"IskResult", "actIskResult", "Классификатор результатов исковых процессов"},
            {"IskKat", "actIskKat", "Категории исковых процессов"},
            {"IskEtap", "actIskEtap", "Классификатор этапов претензионной работы юридического отдела"},
            {"SudKat", "actSudKat", "Классификатор категорий судов"}, {"Sud", "actSud", "Классификатор судов"},
            {"SudFIO", "actFIOSud", "Судьи"}, {"Resolution", "actResolution", "Классификатор резолюций итогов исковых этапов"},
            {"Subj", "actSubj", "", true}, {"Ist", "actArSubj", "", true}, {"ThirdSide", "actThirdSide", "", true},
            {"IskName", "actIskName", "Справочник описаний исков", false, "SpIskName"},
            {"SudResult", "actSudResult", "Шаблоны результатов судебных процессов", false, "SpSudResult"},
            {"Prim", "actPrim", "Справочник шаблонов примечаний для исков", false, "SpIskPrimName"}});
    if (QLabel* user = RowLabel(QStringLiteral("IskAdmUser")))
        user->setObjectName(QStringLiteral("LabelIskAdmUser"));
    // these labels of the claim's page open the categories' book too
    SetLabelsAction({"IskPrim", "DopInfo", "IskAdmUser", "PenaltyBegDat", "IskState", "IskResult", "IskKat"},
        findChild<QAction*>(QStringLiteral("actIskKat")));
}

// Adds the criteria that the declared rows cannot express: the embedded parts, the important-stage
// check box and the planned appeal. Each piece written here ends with its own "and", so that
// another can be appended straight after it.
void TIskReestrFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    FEmbedded.Build(AState);
    if (VeryImpCheck->isChecked())
        AState.Main += U(" M.VeryImp=1 /*Особо важный этап*/ and ");
    const QString appeal = OpText(QStringLiteral("PlannedAppealEdit"));
    // Taken by reference, so the addition goes straight into the text gathered for the stage rows.
    // The appeal is thus tested on the same IskEtap row as the other stage criteria and not on the
    // claim itself.
    QString& etap = AState.Parts[QStringLiteral("etap")];
    // Any operator text other than these two, an empty one included, adds nothing. A stage with no
    // value counts as 'N': "Да" finds only stages marked 'Y', while "Нет" finds those marked
    // otherwise and those never filled in. The line break is added only when stage text already
    // precedes it.
    if (appeal == U("Да") || appeal == U("Нет"))
        etap += (etap.isEmpty() ? QString() : CRLF + QStringLiteral("   "))
            + (appeal == U("Да") ? U("IsNull(IskEtap.PlannedAppeal,'N') = 'Y' /*Планируется обжалование (Да)*/ and ")
                                 : U("IsNull(IskEtap.PlannedAppeal,'N') <> 'Y' /*Планируется обжалование (Нет)*/ and "));
}

// The embedded parts are handled after the base class has processed the event; hideEvent goes the
// other way round and tells them before the base class.
void TIskReestrFilterFrm::showEvent(QShowEvent* AEvent)
{
    TCriteriaFilterFrm::showEvent(AEvent);
    FEmbedded.MakeShown(*this);
    FEmbedded.Shown();
}

void TIskReestrFilterFrm::hideEvent(QHideEvent* AEvent)
{
    FEmbedded.Hidden();
    TCriteriaFilterFrm::hideEvent(AEvent);
}

// Hands both address parts the register the window works for. Zero is passed when no menu item is
// set or the lookup throws, so a failed lookup does not stop the window from opening. The
// documents part gets no register here.
void TIskReestrFilterFrm::PrepareForReestr()
{
    int reestr = 0;
    try {
        reestr = ReestrMenuItem.ID != 0 ? services::GetFirstReestrID(&ReestrMenuItem) : 0;
    } catch (const std::exception&) {
        reestr = 0;
    }
    // These strings must match the kinds the constructor registers with AddHosts.
    for (const char* kind : {"Adr", "ObjAdr"})
        FEmbedded.SetReestr(QString::fromLatin1(kind), reestr);
}

void TIskReestrFilterFrm::ClearOwn(bool AFullClear)
{
    FEmbedded.Clear(AFullClear);
}

// Adds the conditions that need a select of their own: the address, the three parties, the object
// and the contract. Each goes into AState.Where as one closed piece. In these texts $M marks the
// claim's own row, while plain M inside a select is the row of the table being searched there.
void TIskReestrFilterFrm::BuildAfterSubqueries(TBuildState& AState)
{
    // the address of the claim's own object or of its contract's main object
    if (IEmbeddedFilterPart* adr = FEmbedded.Part(QStringLiteral("Adr"))) {
        try {
            // The part's text may end with a dangling "and", which would break the SQL because a
            // closing bracket follows it. For example "A=1 and " becomes "A=1". An empty remainder
            // means the user set no address, and the Exists is then left out entirely rather than
            // testing that some address is present.
            const QString text = services::CutTrailingAnd(adr->BuildFilterSQL(AState.FilterStr).trimmed()).trimmed();
            if (!text.isEmpty())
                AppendDirect(AState.Where,
                    QStringLiteral("Exists (Select Adr.id from Adr Where (Adr.Key_ID = $M.Obj_ID or Adr.Key_ID in (Select "
                                   "av.Obj_ID From AllArendaView av Where av.ID = $M.Arenda_ID)) And ")
                        + text + QLatin1Char(')'));
        } catch (const std::exception&) {
            // the filter is built without the address
        }
    }
    // each party's criteria and the subject window's conditions are written over the party's subject M
    const struct {
        // The key in AState.Parts under which the party's rows have left their text; it equals the
        // subquery key given in IskDecl.
        const char* Part;
        // Points at the window's member, so the loop reads the memos' current text.
        const TSpecialCondition* More;
        // Each join brings the party's subject in under the alias m, which both the declared rows
        // and the subject window's SQL rely on. The joins are outer: a claim without such a party
        // still yields a row with empty subject columns, so a criterion that accepts missing
        // values can match it.
        const char* Join;
        const char* Comment;
        // Only the opening of the description; the loop adds the special condition's own text and
        // the closing bracket with a comma.
        const char* Caption;
    } parties[] = {{"resp", &MoreRespondent,
                       "left outer join IskRespondent r on Isk.ID = r.Isk_ID left outer join UrFiz m on m.ID = r.Subj_ID",
                       "/*---Особые условия на ответчика---*/ ", "Ответчик("},
        {"ist", &MorePlaintiff, "left outer join IskPlaintiff p on Isk.ID = p.Isk_ID left outer join UrFiz m on m.ID = p.Subj_ID",
            "/*---Особые условия на истца---*/ ", "Истец("},
        {"third", &MoreThirdSide,
            "left outer join IskThirdSide t on Isk.ID = t.Isk_ID left outer join UrFiz m on m.ID = t.Subj_ID",
            "/*---Особые условия на третьи лица---*/ ", "Третьи лица("}};
    for (const auto& p : parties) {
        // The rows' text and the special conditions are simply put one after the other, which
        // works because the rows' text ends with its own "and". With "A=1 and " from the rows and
        // "B=2 and " from the window, the cut below leaves "A=1 and B=2". If only one of them is
        // filled, the same steps hold.
        QString conditions = AState.Parts[QString::fromLatin1(p.Part)] + p.More->SQL();
        conditions = services::CutTrailingAnd(conditions.trimmed());
        // Skipping an empty party is essential: the select would otherwise end in a bare "where".
        if (conditions.trimmed().isEmpty())
            continue;
        // The m before "in" is the claim's row of the register query, whereas m inside the
        // brackets is the party's subject, as the inner alias hides the outer one. The select
        // returns Isk.ID, so a claim with several matching respondents still appears once.
        AppendDirect(AState.Where,
            QStringLiteral("m.ID in (select Isk.ID from Isk ") + QString::fromLatin1(p.Join) + QStringLiteral(" where ") + CRLF
                + QStringLiteral("      ") + conditions + CRLF + QStringLiteral("             ) ") + U(p.Comment));
        AState.FilterStr += U(p.Caption) + p.More->Str() + QStringLiteral("),");
    }
    // the claim's object meeting the premises' or the plots' window's conditions
    if (!MoreObj.SQL().trimmed().isEmpty()) {
        // The inner alias M belongs to the premises or the land plot, as the nested window's SQL
        // expects. With ObjReestr at 80 and the condition "M.ID=5" the piece reads: $M.Obj_ID in
        // (Select M.ID From Appart M Where M.ID=5).
        AppendDirect(AState.Where,
            QStringLiteral("($M.Obj_ID in (Select M.ID From ")
                + (ObjReestr == 80 ? QStringLiteral("Appart") : QStringLiteral("Land")) + QStringLiteral(" M Where") + CRLF
                + QStringLiteral("      ") + MoreObj.SQL() + U("  /*---Особые условия на объект---*/") + CRLF
                + QStringLiteral("    ))"));
        AState.FilterStr += U("Объект(") + MoreObj.Str() + QStringLiteral("),");
    }
    // the claim's contract: present, in force on a date, meeting the contract window's conditions
    const QString op = OpText(QStringLiteral("Arenda"));
    // A value of zero or below means that no date was entered; the tests below rely on that.
    const TDateTime at = DateOf(QStringLiteral("ArendaOnDat"));
    // Any one of these is enough to bring the contract in: the operator, a special condition or
    // the date. They share one select, so the date and the special conditions have to hold for the
    // same contract and not for two different ones.
    if (op == U("Присутствует") || op == U("Отсутствует") || !MoreArenda.SQL().isEmpty() || at.Value() > 0) {
        // Without special conditions the view over all contracts will do, since only the key and
        // the period are tested. With them the select must read the very table the nested window
        // wrote its columns for, which DogReestr remembers: 115 for Arenda, otherwise LArenda.
        const QString table = MoreArenda.SQL().isEmpty() ? QStringLiteral("AllArendaTableView")
            : DogReestr == 115                           ? QStringLiteral("Arenda")
                                                         : QStringLiteral("LArenda");
        // The constant 1=1 gives the optional pieces something to follow, so each can start with
        // And whichever of them are present. With neither of them the select only checks that the
        // contract exists.
        QString c = QStringLiteral("($M.Arenda_ID in (Select M.ID From ") + table + QStringLiteral(" M where 1=1 ");
        // Both ends are inclusive. A missing start counts as 19000101 and a missing end as
        // 20790101, so a contract with no end date is still in force on any later day up to that
        // bound.
        if (at.Value() > 0)
            c += QStringLiteral(" And") + CRLF + QStringLiteral("      ('") + at.ToQDate().toString(QStringLiteral("yyyyMMdd"))
                + U("' BetWeen IsNull(M.BegDat,'19000101') And IsNull(M.EndDat,'20790101')) /* Договор на дату*/");
        if (!MoreArenda.SQL().isEmpty())
            c += QStringLiteral(" And ") + CRLF + QStringLiteral("      ") + MoreArenda.SQL()
                + U("  /*---Особые условия на договор---*/");
        c += CRLF + QStringLiteral("    ))");
        if (op == U("Отсутствует"))
            c = QStringLiteral("Not(") + c + QLatin1Char(')');
        AppendDirect(AState.Where, c);
        AState.FilterStr += U("Договоры(") + MoreArenda.Str() + QStringLiteral("),");
    }
}

// Searches the columns of the ticked groups joined into one string. With both ticked the
// expression is IsNull(M.QFilterMain,'')+IsNull(M.QFilterAdr,''). The IsNull is needed because
// adding a null would make the whole string null and lose the text of the other column. With no
// group ticked the result is empty, so no condition is made. InMain and InAdr are the last parts
// of the QuickGroups entries in IskDecl.
QString TIskReestrFilterFrm::QuickFilterSQL(const QString& AText) const
{
    QStringList columns;
    if (QuickGroupChecked(QStringLiteral("InMain")))
        columns << QStringLiteral("IsNull(M.QFilterMain,'')");
    if (QuickGroupChecked(QStringLiteral("InAdr")))
        columns << QStringLiteral("IsNull(M.QFilterAdr,'')");
    return columns.isEmpty() ? QString() : BuildQuickFilterSQL(columns.join(QLatin1Char('+')), AText);
}

namespace {

// Describes the queue window as data in the same way as IskDecl. CitizenAge and its date have no
// column, because BuildOwnConditions writes them through CitizenAgeCondition. FamilyComposition
// has one, but RowTakesPart keeps it out of the ordinary rows and BuildOwnConditions reads its
// column and caption from here.
TFilterDecl CMCDecl()
{
    // Note the different links in the subqueries: applicants, stages and bar codes hang on the
    // card's own ID, but family members hang on the card's subject, $M.UrFiz_ID.
    // CitizenAgeCondition looks for the spouse by the same link.
    return {.Title = "Параметры фильтрации реестра граждан, участников очереди",
        .QueryKind = 12,
        .Tabs
        = {{"MainTab", "Основные данные",
               {{"KodZEdit/KodEdit", "Код", TOps::Codes, K::Codes, "$M.ID", "Код"},
                   {"NumberZEdit/NumberEdit", "Номер в очереди", TOps::Numbers, K::Number, "$M.Number", "Номер в очереди"},
                   {"StateZEdit/StateEdit", "Состояние", TOps::Refs, K::CheckList, "$M.SpState_ID", "Состояние", "",
                       "SpStateCMCMemDS"},
                   {"KindZEdit/KindDBEdit", "Вид", TOps::Refs, K::CheckList, "$M.SpCMCKind_ID", "Вид", "", "SpCMCKindCDS"},
                   {"GroupZEdit/GroupEdit", "Группа", TOps::Refs, K::CheckList,
                       "(select SpCMCKindGroup_ID from SpCMCKind where ID = $M.SpCMCKind_ID)", "Группа", "", "SpCMCKindGroupCDS"},
                   {"DatInZEdit/DatInEdit", "Дата постановки", TOps::Numbers, K::Date, "$M.DatIn", "Дата постановки"},
                   {"DatInZEdit2/DatInEdit2", "Дата постановки", TOps::Numbers, K::Date, "$M.DatIn", "Дата постановки"},
                   {"DatOutZEdit/DatOutEdit", "Дата снятия", TOps::Numbers, K::Date, "$M.DatOut", "Дата снятия"},
                   {"ReasonOutZEdit/ReasonOutEdit", "Причина снятия", TOps::Refs, K::CheckList, "$M.SpCMCReasonOut_ID",
                       "Причина снятия", "", "SpCMCReasonOutCDS"},
                   {"CitizenZEdit/CitizenEdit", "Заявитель", TOps::TextA, K::Line,
                       "IsNull(uf.FullName,'')+'#'+IsNull(uf.Name,'')", "Заявитель", "applicant"},
                   {"CitizenAgeZEdit/CitizenAgeEdit", "Возраст заявителя/супруга(и)", TOps::Numbers6, K::Number, "", ""},
                   {"/CitizenAgeDatEdit", "Возраст на дату", TOps::Fixed, K::OnDate, "", ""},
                   {"PrimZEdit/PrimEdit", "Примечание", TOps::Text, K::Line, "$M.Prim", "Примечание"},
                   {"NReestrZEdit/NReestrEdit", "Реестровый номер", TOps::Numbers, K::Number, "$M.NReestr", "Реестровый номер"},
                   {"KatLgotZEdit/KatLgotEdit", "Категория льготы", TOps::Refs, K::CheckList, "$M.SpCMCKatLgot_ID",
                       "Категория льготы", "", "SpCMCKatLgotCDS"},
                   {"DopInfoZEdit/DopInfoEdit", "Доп. информация", TOps::Text, K::Line, "$M.KatLgot", "Доп. информация"},
                   // the date of the card's latest application, as the list query joins it
                   {"ZayavkaDatZEdit/ZayavkaDatEdit", "Дата заявления", TOps::Numbers, K::Date, "z.DDoc", "Дата заявления"},
                   {"ZayavkaDatZEdit2/ZayavkaDatEdit2", "Дата заявления", TOps::Numbers, K::Date, "z.DDoc", "Дата заявления"},
                   {"IncomingWayZEdit/IncomingWayEdit", "Способ поступления", TOps::Refs, K::CheckList, "$M.SpCMCIncomingWay_ID",
                       "Способ поступления", "", "SpCMCIncomingWayCDS"},
                   {"DocCompletenessZEdit/DocCompletenessEdit", "Комплектность документов", TOps::Refs, K::CheckList,
                       "$M.SpCMCDocCompleteness_ID", "Комплектность документов", "", "SpCMCDocCompletenessCDS"},
                   {"DatOutZEdit2/DatOutEdit2", "Дата снятия", TOps::Numbers, K::Date, "$M.DatOut", "Дата снятия"},
                   {"DocCollectionDatZEdit/DocCollectionDatEdit", "Дата сбора документов", TOps::Numbers, K::Date,
                       "$M.DocCollectionDat", "Дата сбора документов"},
                   {"DocCollectionDatZEdit2/DocCollectionDatEdit2", "Дата сбора документов", TOps::Numbers, K::Date,
                       "$M.DocCollectionDat", "Дата сбора документов"},
                   {"ReasonInZEdit/ReasonInEdit", "Причина включения", TOps::Refs, K::CheckList, "$M.SpCMCReasonIn_ID",
                       "Причина включения в очередь", "", "SpCMCReasonInCDS"},
                   {"FamilyCompositionZEdit/FamilyCompositionEdit", "Состав семьи", TOps::Numbers, K::Number,
                       "$M.FamilyComposition", "Состав семьи"},
                   {"BarCodeZEdit/BarCodeEdit", "Личный код заявителя", TOps::Text, K::Line, "BarCode.BarCode",
                       "Личный код заявителя", "barcode"}}},
            {"FamilyTab", "Семья",
                {{"FamilyZEdit/FamilyEdit", "Родственное отношение", TOps::Refs, K::CheckList, "Family.SpFamily_ID",
                     "Родственное отношение", "family", "SpFamilyCDS"},
                    {"SubjZEdit/SubjEdit", "Член семьи (ФИО)", TOps::TextA, K::Line,
                        "IsNull(uf.FullName,'')+'#'+IsNull(uf.Name,'')+'#'+IsNull(uf.SurName,'')+'#'+IsNull(uf.FirstName,'')+'#'+"
                        "IsNull(uf.Patronymic,'')",
                        "Член семьи (ФИО)", "family"},
                    {"SubjKodZEdit/SubjKodEdit", "Член семьи (Код)", TOps::Numbers, K::Number, "uf.ID", "Член семьи (Код)",
                        "family"}}},
            {"StageTab", "Этапы",
                {{"CMCStageZEdit/CMCStageEdit", "Этап", TOps::Refs, K::CheckList, "CMCStage.SpCMCStage_ID", "Этап", "stage",
                     "SpCMCStageCDS"},
                    {"CMCStageDescriptZEdit/CMCStageDescriptEdit", "Описание", TOps::Text, K::Line, "CMCStage.Descript",
                        "Описание", "stage"},
                    {"CMCStageResultZEdit/CMCStageResultEdit", "Результат", TOps::Refs, K::CheckList,
                        "CMCStage.SpCMCStageResult_ID", "Результат", "stage", "SpCMCStageResultCDS"},
                    {"/CMCStageOnDatEdit", "Этап на дату", TOps::Fixed, K::OnDate, "", "", "stage"}}}},
        // "Отсутствует" of the applicant or the family member: the card has no such row
        .Subqueries = {{"family", "Family left outer join UrFiz uf on UrFiz_ID = uf.ID", "Key_ID", "$M.UrFiz_ID", "Член семьи",
                           "Subj", nullptr, "Family"},
            {"barcode", "BarCode", "Owner_ID", "$M.ID", ""},
            {"applicant", "CMCApplicant left outer join UrFiz uf on UrFiz_ID = uf.ID", "Key_ID", "$M.ID", "Заявитель", "Citizen",
                nullptr, "CMCApplicant"},
            {"stage", "CMCStage", "Key_ID", "$M.ID", "Этапы", nullptr, "CMCStageOnDat"}},
        .FullClearCaption = "Очистить полностью (показать всех)"};
}

} // namespace

// Writes the age test for the applicant and the spouse as one bracketed piece ending in "and".
// AOperator goes into the SQL as it stands, so the caller must pass a comparison it has checked,
// as BuildOwnConditions does. For ">=" and 36 the shape is ((applicant >= 36) or (spouse >= 36));
// for "<" it is ((applicant < 36) and (spouse is null or spouse < 36)).
QString CitizenAgeCondition(const QString& AOperator, int AYears, const QDate& AAt)
{
    // An invalid date means "as of today", and today is then left to the database's
    // dbo.GetTekDate() rather than the client's clock.
    const QString d = AAt.isValid() ? QLatin1Char('\'') + AAt.toString(QStringLiteral("yyyyMMdd")) + QLatin1Char('\'')
                                    : QStringLiteral("dbo.GetTekDate()");
    // the years as a number, never as typed
    const QString a = QString::number(AYears);
    // A card can have several applicants. The earliest birth date is taken, so the age compared is
    // that of the oldest one.
    const QString applicant = QStringLiteral("(select min(DatR) from UrFiz where ID in (select UrFiz_ID from CMCApplicant where "
                                             "Key_ID = M.ID))");
    // A family row linked to a subject uses the subject's birth date, and an unlinked row uses its
    // own. The spouse is recognised by the relation's WorkName; iLike without wildcards compares
    // the whole word regardless of case. Limit 1 keeps this a single value even if several rows
    // fit. The result is null when there is no spouse and also when the birth date is missing.
    const QString spouse = QStringLiteral("(select case when f.UrFiz_ID is null then f.DatR else u.DatR end from Family f left "
                                          "outer join UrFiz u on f.UrFiz_ID = u.ID where f.Key_ID = M.UrFiz_ID and "
                                          "f.SpFamily_ID in (select ID from SpFamily where (WorkName iLike 'Husband' Or WorkName "
                                          "iLike 'Wife')) Limit 1)");
    // For "<", "<=" and "<>" both people must meet the test; for the other operators one is
    // enough. This makes opposite operators true opposites for a couple: aged 30 and 40, they are
    // found by ">= 36" because of the second person and are not found by "< 36".
    const bool both = AOperator == QLatin1String("<>") || AOperator == QLatin1String("<") || AOperator == QLatin1String("<=");
    // Opens two brackets and closes one; the outer one is closed at the end of either form of the
    // second half. Change both halves together.
    const QString first = QStringLiteral("((dbo.GetAge(") + applicant + QStringLiteral(", ") + d + QStringLiteral(", 0) ")
        + AOperator + QLatin1Char(' ') + a + QStringLiteral(") ");
    // a card without a spouse is judged by the applicant alone
    const QString second = both ? QStringLiteral(" (") + spouse + QStringLiteral(" is null or dbo.GetAge(") + spouse
            + QStringLiteral(", ") + d + QStringLiteral(", 0) ") + AOperator + QLatin1Char(' ') + a + QStringLiteral("))")
                                : QStringLiteral(" (dbo.GetAge(") + spouse + QStringLiteral(", ") + d + QStringLiteral(", 0) ")
            + AOperator + QLatin1Char(' ') + a + QStringLiteral("))");
    return first + (both ? QStringLiteral("and ") : QStringLiteral("or ")) + CRLF + second
        + U(" /*Возраст заявителя/супруга(и)*/ and ");
}

// Builds on the tabs from CMCDecl, then adds three special condition groups, the menus for the two
// object buttons and the handlers that react to the user's choice of kind and age date.
TCMCFilterFrm::TCMCFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(CMCDecl(), AParent)
{
    setObjectName(QStringLiteral("CMCFilterFrm"));
    AddSpecialConditionGroup(
        Tab(QStringLiteral("MainTab")), U("Особые условия на заявителя"), MoreCitizen, UrFizFilterBtn, QStringLiteral("Citizen"));
    UrFizFilterBtn->setObjectName(QStringLiteral("UrFizFilterBtn"));
    // RunSubFilter is assigned only further down, which does no harm: the handler reads the member
    // at the moment of the click, when the constructor has long finished.
    connect(UrFizFilterBtn, &QPushButton::clicked, this,
        [this] { BuildSpecial(MoreCitizen, QStringLiteral("TUrFizFilterFrm"), QStringLiteral("sUrFiz")); });
    AddBookPickers(*this,
        {{"CMCStage", "actCMCStage", "Классификатор этапов предоставления"},
            {"CMCStageResult", "actCMCStageResult", "Классификатор результатов этапов предоставления"}});
    RunSubFilter = [this](const QString& AClass, const QString& AWorkName, QString& AWhere, QString& AStr) {
        // The subject window is opened without the full-clear option, the premises and land
        // windows with it.
        return RunSpecialPicker(this, AClass, AWorkName, AWhere, AStr, {.FullClear = AClass != QLatin1String("TUrFizFilterFrm")});
    };
    // the object and the stage's object: built in the premises or the land window, as the user picks
    AddSpecialConditionGroup(
        Tab(QStringLiteral("MainTab")), U("Особые условия на объект"), MoreObj, ObjFilterBtn, QStringLiteral("Obj"));
    // This group gives its four object names explicitly, where the others pass one prefix from
    // which theirs are built.
    AddSpecialConditionGroup(Tab(QStringLiteral("StageTab")), U("Особые условия на объект этапа"), CMCStageMoreObj,
        CMCStageObjFilterBtn,
        {"CMCStageMoreObjSQLMemo", "CMCStageMoreObjStrMemo", "CMCStageObjFilterBtn", "CMCStageClearObjFilter"});
    // One loop sets up both object buttons. The tuple carries the addresses of the action members,
    // so the loop can fill them in, and a flag that tells the card's object (false) from the
    // stage's object (true).
    for (auto [button, appart, land, stage, names] : {std::tuple {ObjFilterBtn, &ChooseObjPM_Appart, &ChooseObjPM_Land, false,
                                                          std::pair {"ChooseObjPM_Appart", "ChooseObjPM_Land"}},
             std::tuple {CMCStageObjFilterBtn, &MenuItem1, &MenuItem2, true, std::pair {"MenuItem1", "MenuItem2"}}}) {
        auto* menu = new QMenu(button);
        *appart = menu->addAction(U("Имущество"));
        (*appart)->setObjectName(QString::fromLatin1(names.first));
        *land = menu->addAction(U("Земля"));
        (*land)->setObjectName(QString::fromLatin1(names.second));
        // The numbers 80 and 82 must stay matched to the entries: BuildObjSpecial picks the window
        // by them, and BuildOwnConditions the table to read.
        connect(*appart, &QAction::triggered, this, [this, stage] { BuildObjSpecial(stage, 80); });
        connect(*land, &QAction::triggered, this, [this, stage] { BuildObjSpecial(stage, 82); });
        button->setMenu(menu);
    }
    // a family member's code from the subjects' list
    AddChooseButton(QStringLiteral("SubjKod"), "actSubjKod", U("Выбрать из списка"), [this] {
        // SprChoice is shared between calls, so the flag has to be reset first. A true left over
        // from an earlier pick would otherwise make a list closed without a choice look like a
        // fresh one and put the old ID into the row.
        services::SprChoice().Choose = false;
        const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sUrFiz"));
        if (services::ShowUrFizSpis(item, 0, true, QString(), QString()) && services::SprChoice().Choose)
            SetNumber(QStringLiteral("SubjKod"), services::SprChoice().ID);
    });
    // a kind the user ticks alone becomes the window's kind (its criteria stay shown)
    if (auto* kinds = dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QStringLiteral("Kind"))))
        connect(kinds->model(), &QAbstractItemModel::dataChanged, this, [this, kinds] {
            // Reacts only while the window is on screen with the kind row showing, so ticks set
            // while it is still hidden do not change the window's kind.
            if (!isVisible() || !FKindShown)
                return;
            const std::vector<int> ids = GetCheckComboIDArray(kinds, false);
            // Only a single tick names a kind: {5} gives 5, while an empty list or {5, 7} gives 0,
            // which stands for no particular kind.
            SpCMCKindID = ids.size() == 1 ? ids.front() : 0;
            // Without this, PrepareForReestr could find a non-zero kind together with the
            // permission to hide, and would take away the very row the user has just used.
            FCanHideReestr = false;
        });
    // the young families' queue proposes its age limit with a date
    if (auto* at = dynamic_cast<ui::TOrmelDateEdit*>(Editor(QStringLiteral("CitizenAgeDat"))))
        connect(at, &QDateEdit::dateChanged, this, [this, at] {
            // The focus test limits the proposal to dates the user enters, not those set by code.
            // An age that is already there is never overwritten, and with no single kind set there
            // is nothing to look up.
            if (!at->hasFocus() || HasValue(QStringLiteral("CitizenAge")) || SpCMCKindID == 0)
                return;
            try {
                db::TDataSet& kinds = services::Services().RefBook(QStringLiteral("SpCMCKindCDS"));
                services::OpenDataSetIfClosed(&kinds);
                // The kind is recognised by its WorkName, case ignored, not by a fixed ID. A kind
                // that is not in the book, or a book without that column, simply gives no
                // proposal.
                if (kinds.Locate(QStringLiteral("ID"), Variant(SpCMCKindID)) && kinds.FindField(QStringLiteral("WorkName"))
                    && kinds.FieldByName(QStringLiteral("WorkName"))
                            .AsString()
                            .compare(QLatin1String("YOUNGFAMILY"), Qt::CaseInsensitive)
                        == 0) {
                    // Together with the rule in CitizenAgeCondition, ">=" and 36 finds the cards
                    // where the applicant or the spouse has already turned 36 on the date entered.
                    // One of the two is enough.
                    SetOp(QStringLiteral("CitizenAge"), QStringLiteral(">="));
                    SetNumber(QStringLiteral("CitizenAge"), 36);
                }
            } catch (const std::exception&) {
                // a proposal only
            }
        });
}

// Entry point for opening the window on one kind of queue; a KindID of 0 means no fixed kind. Both
// members are set before the base Init, because PrepareForReestr derives the visible rows from
// them.
bool TCMCFilterFrm::InitKind(int RM, int KindID, bool CanHideReestr)
{
    SpCMCKindID = KindID;
    FCanHideReestr = CanHideReestr;
    return TCriteriaFilterFrm::Init(RM);
}

void TCMCFilterFrm::PrepareForReestr()
{
    // The kind and group rows disappear only if a kind is fixed and the caller allows hiding. So
    // kind 5 with permission hides them, kind 5 without it shows them, and kind 0 shows them in
    // either case.
    FKindShown = SpCMCKindID == 0 || !FCanHideReestr;
    SetRowVisible(QStringLiteral("Kind"), FKindShown);
    SetRowVisible(QStringLiteral("Group"), FKindShown);
    bool nreestr = false, barcode = false;
    if (ReestrMenuItem.ID != 0) {
        try {
            nreestr = services::ReestrItemUsesNReestr(&ReestrMenuItem);
            barcode = services::ReestrItemUsesBarCode(&ReestrMenuItem);
        } catch (const std::exception&) {
            // Both flags are reset together, because the first lookup may have succeeded before
            // the second one threw. The two rows then stay hidden, as they do when no register
            // item is set.
            nreestr = barcode = false;
        }
    }
    SetRowVisible(QStringLiteral("NReestr"), nreestr);
    SetRowVisible(QStringLiteral("BarCode"), barcode);
}

// Tells whether a declared row writes its own condition. Kind and Group follow FKindShown, so
// ticks left in a hidden row cannot narrow the list without the user seeing why. FamilyComposition
// answers false because BuildOwnConditions adds it; answering true would put the condition in
// twice.
bool TCMCFilterFrm::RowTakesPart(const TCriterionDecl& ARow) const
{
    const QString key = CriterionNames(ARow.Name).Key;
    // hidden criteria never enter the text
    if (key == QLatin1String("Kind") || key == QLatin1String("Group"))
        return FKindShown;
    // the family size comes last, after the special conditions and the age
    return key != QLatin1String("FamilyComposition");
}

void TCMCFilterFrm::ClearOwn(bool /*AFullClear*/)
{
    // The memo test allows the call before a group has been built, when its pair still has no
    // widgets. The full-clear flag makes no difference here: the special conditions are emptied
    // either way.
    for (TSpecialCondition* p : {&MoreCitizen, &MoreObj, &CMCStageMoreObj})
        if (p->SQLMemo)
            p->Clear();
}

// Goes through the RunSubFilter member rather than calling the picker directly, so the options
// chosen in the constructor apply to every special condition of this window.
void TCMCFilterFrm::BuildSpecial(TSpecialCondition& APair, const QString& AClass, const QString& AWorkName)
{
    BuildSpecialCondition(RunSubFilter, APair, AClass, AWorkName);
}

void TCMCFilterFrm::BuildObjSpecial(bool AStage, int AReestr)
{
    (AStage ? CMCStageObjReestr : ObjReestr) = AReestr;
    // The window class and the work name must come from the same choice: 80 opens the premises
    // window and any other number the land window. Neither class is known to
    // MakeNestedFilterWindow, so both are created through the registry.
    BuildSpecial(AStage ? CMCStageMoreObj : MoreObj,
        AReestr == 80 ? QStringLiteral("TAppartFilterFrm") : QStringLiteral("TLandFilterFrm"),
        AReestr == 80 ? QStringLiteral("sAppartTable") : QStringLiteral("sLandTable"));
}

void TCMCFilterFrm::SetClearDefaults()
{
    // the queue without the removed cards
    SetOp(QStringLiteral("State"), QStringLiteral("<>"));
    // The defaults after clearing are "state is not 3", and 3 is the ID given below to the entry
    // "Снят с учета".
    CheckIDs(QStringLiteral("State"), {3});
    // If the list has no entries yet, CheckIDs has found nothing to tick, and "<>" would be left
    // without a value. The one entry is then added by hand, with its ID under Qt::UserRole. A list
    // already filled is left alone, so the entry is not duplicated.
    if (auto* c = dynamic_cast<ui::TOrmelCheckComboBox*>(Editor(QStringLiteral("State"))); c && c->count() == 0) {
        c->AddItem(U("Снят с учета"), true);
        c->setItemData(0, 3, Qt::UserRole);
    }
}

// Adds what the declared rows leave out, in a fixed order: the applicant's conditions, the card's
// object, the stage's object, the age and last the family size. Text about a related row goes into
// AState.Parts under its subquery key, and text about the card itself into AState.Main. Each
// special condition and the age end with their own "and".
void TCMCFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    // the subject window's conditions: on any applicant of the card and on the card's own subject
    if (!MoreCitizen.SQL().isEmpty()) {
        // qualified: the register's query joins more tables with a subject column
        auto piece = [this](const char* AColumn) {
            // Inside the brackets M is the subject, as the nested window wrote it, and hides the
            // card's M outside. The same text can therefore be used for two different columns.
            return QString::fromLatin1(AColumn) + QStringLiteral(" in (Select M.ID From UrFiz M Where ") + CRLF
                + MoreCitizen.SQL() + CRLF + U(") /*---Особые условия на заявителя---*/ And ");
        };
        // The first copy joins the text of the applicant subquery, so it applies to the same
        // applicant row as the name criterion. The second, in Main, tests the card's own subject.
        // Since both are joined by And, a card has to pass both.
        QString& applicants = AState.Parts[QStringLiteral("applicant")];
        applicants += (applicants.isEmpty() ? QString() : CRLF) + piece("CMCApplicant.UrFiz_ID");
        AState.Main += (AState.Main.isEmpty() ? QString() : CRLF) + piece("$M.UrFiz_ID");
        AState.FilterStr += U("Заявитель(") + MoreCitizen.Str() + QStringLiteral("),");
    }
    // the card's object that meets the premises' or the land window's conditions
    if (!MoreObj.SQL().isEmpty()) {
        // ObjReestr decides which table the nested conditions run over: Appart for 80, otherwise
        // Land. It has to match the window that produced the text, because the columns differ
        // between the two.
        AState.Main += (AState.Main.isEmpty() ? QString() : CRLF) + QStringLiteral("($M.Obj_ID in (Select M.ID From ")
            + (ObjReestr == 80 ? QStringLiteral("Appart") : QStringLiteral("Land")) + QStringLiteral(" M Where") + CRLF
            + QStringLiteral("      ") + MoreObj.SQL() + U("  /*---Особые условия на объект---*/") + CRLF
            + QStringLiteral("    ))") + QStringLiteral(" And ");
        AState.FilterStr += U("Объект(") + MoreObj.Str() + QStringLiteral("),");
    }
    if (!CMCStageMoreObj.SQL().isEmpty()) {
        // Placed in the stage part, so the object is tested on the same CMCStage row as the
        // stage's kind, result and description. In Main it could not refer to CMCStage at all.
        QString& stage = AState.Parts[QStringLiteral("stage")];
        stage += (stage.isEmpty() ? QString() : CRLF) + QStringLiteral("(CMCStage.Obj_ID in (Select M.ID From ")
            + (CMCStageObjReestr == 80 ? QStringLiteral("Appart") : QStringLiteral("Land")) + QStringLiteral(" M Where") + CRLF
            + QStringLiteral("      ") + CMCStageMoreObj.SQL() + U("  /*---Объект (этапы)---*/") + CRLF
            + QStringLiteral("    )) and ");
        AState.FilterStr += U("Объект(") + CMCStageMoreObj.Str() + QStringLiteral("),");
    }
    if (HasValue(QStringLiteral("CitizenAge"))) {
        const auto* n = static_cast<ui::TOrmelCurrencyEdit*>(Editor(QStringLiteral("CitizenAge")));
        const TDateTime at = DateOf(QStringLiteral("CitizenAgeDat"));
        // the operator box is editable: only a comparison of the list goes into the text
        const QString op = ComparisonOperator(OpText(QStringLiteral("CitizenAge")), U("Возраст заявителя/супруга(и)"));
        // An operator typed by hand that is not a known comparison comes back empty, and the age
        // is then left out of both the SQL and the description.
        if (!op.isEmpty()) {
            // The years are cut to a whole number, so 36.5 is compared as 36. Without a date an
            // invalid QDate is passed, which makes CitizenAgeCondition use the database's current
            // date.
            AState.Main += (AState.Main.isEmpty() ? QString() : CRLF)
                + CitizenAgeCondition(op, int(n->value()), at.Value() > 0 ? at.ToQDate() : QDate());
            AState.FilterStr += U("Возраст заявителя/супруга(и),");
        }
    }
    // The row that RowTakesPart holds back is written here, after everything else. Column and
    // caption still come from the declaration, so they are changed in CMCDecl only. If the row or
    // its editor is not found, nothing is added.
    if (const TCriterionDecl* family = Criterion(QStringLiteral("FamilyComposition")))
        if (auto* n = dynamic_cast<const ui::TOrmelCurrencyEdit*>(Editor(QStringLiteral("FamilyComposition"))))
            AddCurrencyCondition(QString::fromUtf8(family->Column), U(family->Caption),
                OpText(QStringLiteral("FamilyComposition")), n, AState.Main, AState.FilterStr);
}

// Registration makes the window reachable by its class name for code that does not include its
// header, the same way RunSpecialPicker reaches the premises and land windows.
ORMEL_REGISTER_WINDOW(TIskReestrFilterFrm, &TIskReestrFilterFrm::Init);
ORMEL_REGISTER_WINDOW(TCMCFilterFrm, &TCMCFilterFrm::Init);
// A second, named entry beside the plain Init, for callers that also pass the kind and the
// permission to hide its rows. The parameters must follow the signature of InitKind.
ORMEL_REGISTER_WINDOW_ENTRY(TCMCFilterFrm, "InitKind", &TCMCFilterFrm::InitKind);

} // namespace ormel::client::filters
