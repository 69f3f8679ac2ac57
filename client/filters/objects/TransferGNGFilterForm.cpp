// The transfers' filter window (see TransferGNGFilterForm.h).
//
// The premises of a transfer are its ObjTransferGNG rows: the special condition and the address are
// each tested in an Exists over them, so one premises row must satisfy the whole of either.
#include "client/filters/objects/TransferGNGFilterForm.h"

#include "client/filters/objects/AppartFilterForm.h"
#include "client/filters/objects/Fragments.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/Services.h"
#include "client/services/rights/ReestrMenu.h"
#include "ui/OrmelEditors.h"

#include <QBoxLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace ormel::client::filters::objects {

namespace {

using K = TEditKind;
using FOps = filters::TOps; // the framework's lists, not those of the objects' criteria tables
const QString CRLF = QStringLiteral("\r\n");

QString U(const char* AText)
{
    return QString::fromUtf8(AText);
}

// The criteria of the record itself are declared in full, while ObjTab and DocsTab are left empty
// because the constructor fills them by hand, finding them through these names. Likewise the
// subquery names obj, docs and adr are the keys under which BuildOwnConditions stores its SQL, so
// a name changed here must change there. The adr subquery reaches the address through the premises
// row, joining Adr on Obj_ID.
TFilterDecl TransferDecl()
{
    return {.Title = "Параметры фильтрации реестра по переводу жилых (нежилых) помещений в нежилые (жилые) помещения",
        .QueryKind = 15,
        .Tabs
        = {{"IskTab", "Основные данные",
               {{"KodZEdit/KodEdit", "Код карточки", FOps::Codes, K::Codes, "$M.ID", "Код"},
                   {"TransferTypeZEdit/TransferTypeEdit", "Тип перевода", FOps::Refs, K::CheckList, "M.TransferType",
                       "Тип перевода", "", "SpTransferGNGTypeCDS"},
                   {"StateZEdit/StateEdit", "Состояние", FOps::Refs, K::CheckList, "M.SpTransferGNGState_ID", "Состояние", "",
                       "SpTransferGNGStateCDS"},
                   {"AdmUserZEdit/AdmUserEdit", "Куратор", FOps::Refs, K::CheckList, "M.AdmUsers_ID", "Куратор", "", "rUsersCDS"},
                   {"UrFizZEdit/UrFizEdit", "Собственник", FOps::TextA, K::Line, "M.UrFizName", "Собственник"},
                   {"DescriptZEdit/DescriptEdit", "Предполагаемое использование", FOps::Text, K::Line, "M.Descript",
                       "Предполагаемое использование"},
                   {"NGNumZEdit/NGNumEdit", "Номер нежилого помещения", FOps::Text, K::Line, "M.NGNum",
                       "Номер нежилого помещения"},
                   {"PrimZEdit/PrimEdit", "Примечание", FOps::Text, K::Line, "M.Prim", "Примечание"}}},
            {"ObjTab", "Объект", {}}, {"DocsTab", "Документы", {}}},
        .Subqueries = {{"obj", "ObjTransferGNG", "Key_ID", "$M.ID", "Объект"},
            {"docs", "sysDocsView Docs", "Key_ID", "$M.ID", "", nullptr, nullptr, "Docs"},
            {"adr",
                "ObjTransferGNG inner join Adr With (NoLock) on ObjTransferGNG.Obj_ID = Adr.Key_ID Left Join SpArea A1 On "
                "A1.ID=Adr.SpArea_ID Left Join SpNP N On N.ID=Adr.SpNP_ID Left Join SpStreet S On S.ID=Adr.SpStreet_ID Left "
                "Join SpGorod G Left Join SpArea A On A.ID=G.SpArea_ID On G.ID=Adr.SpGorod_ID",
                "Key_ID", "$M.ID", "Адрес"}},
        .ClearMenu = false};
}

} // namespace

TTransferGNGFilterFrm::TTransferGNGFilterFrm(QWidget* AParent)
    : TCriteriaFilterFrm(TransferDecl(), AParent)
{
    setObjectName(QStringLiteral("TransferGNGFilterFrm"));
    AddChooseButton(
        QStringLiteral("UrFiz"), "actUrFiz", U("Выбрать из списка"), [this] { ChooseSubjectName(QStringLiteral("UrFiz")); });

    QWidget* main = Tab(QStringLiteral("IskTab"));
    auto* adrBox = new QGroupBox(U("Адрес"), main);
    AdrGDFormDisplay = adrBox;
    adrBox->setObjectName(QStringLiteral("AdrGDFormDisplay"));
    auto* adrLay = new QVBoxLayout(adrBox);
    // the address part is there from the start, not on its tab's first showing
    _FilterAdrFrm = new T_FilterAdrFrm(adrBox);
    adrLay->addWidget(_FilterAdrFrm);
    // Inserting at count() - 1 puts the address box before the last item already in the page's
    // layout, which therefore stays last.
    if (QBoxLayout* v = PageBody(main))
        v->insertWidget(v->count() - 1, adrBox);

    QWidget* obj = Tab(QStringLiteral("ObjTab"));
    auto* group = new QGroupBox(U("Особые условия фильтрации по объекту"), obj);
    auto* g = new QVBoxLayout(group);
    MoreObjSQLMemo = new ui::TOrmelMemo(group);
    MoreObjSQLMemo->setObjectName(QStringLiteral("MoreObjSQLMemo"));
    MoreObjSQLMemo->setReadOnly(true); // only the objects' window writes it
    MoreObjStrMemo = new ui::TOrmelMemo(group);
    MoreObjStrMemo->setObjectName(QStringLiteral("MoreObjStrMemo"));
    MoreObjStrMemo->setReadOnly(true);
    ObjFilterBtn = new QPushButton(U("Построить особые условия фильтрации по объекту"), group);
    ObjFilterBtn->setObjectName(QStringLiteral("ObjFilterBtn"));
    ClearObjFilter = new QPushButton(U("Очистить особые условия"), group);
    ClearObjFilter->setObjectName(QStringLiteral("ClearObjFilter"));
    g->addWidget(MoreObjSQLMemo);
    g->addWidget(MoreObjStrMemo);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ObjFilterBtn);
    buttons->addWidget(ClearObjFilter);
    buttons->addStretch();
    g->addLayout(buttons);
    if (auto* v = qobject_cast<QBoxLayout*>(obj->layout()))
        v->insertWidget(0, group, 1);
    connect(ObjFilterBtn, &QPushButton::clicked, this, [this] { ObjFilterBtnClick(); });
    // Both memos are emptied together: BuildOwnConditions tests only the SQL one, and the other
    // holds the words that describe it.
    connect(ClearObjFilter, &QPushButton::clicked, this, [this] {
        MoreObjSQLMemo->clear();
        MoreObjStrMemo->clear();
    });

    QWidget* docs = Tab(QStringLiteral("DocsTab"));
    DocGDFormDisplay = new QWidget(docs);
    DocGDFormDisplay->setObjectName(QStringLiteral("DocGDFormDisplay"));
    // The layout is installed now although the page is still empty, because PageChanged later adds
    // the documents part through DocGDFormDisplay->layout() without testing it for null.
    new QVBoxLayout(DocGDFormDisplay);
    if (auto* v = qobject_cast<QBoxLayout*>(docs->layout()))
        v->insertWidget(0, DocGDFormDisplay, 1);
    connect(PageControl, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
}

// Only forwards, but it gives the class an Init of its own: without it the
// &TTransferGNGFilterFrm::Init registered below would have the base class's member type.
bool TTransferGNGFilterFrm::Init(int RM)
{
    return TCriteriaFilterFrm::Init(RM);
}

void TTransferGNGFilterFrm::PageChanged()
{
    if (_FilterDocFrm || PageControl->currentWidget() != Tab(QStringLiteral("DocsTab")))
        return;
    _FilterDocFrm = new T_FilterDocFrm(DocGDFormDisplay);
    DocGDFormDisplay->layout()->addWidget(_FilterDocFrm);
    // A child created under a parent that is already visible starts hidden, and this page is on
    // screen by now.
    _FilterDocFrm->show();
}

// Paired with hideEvent in mirrored order: here the base goes first and the address filters are
// saved after it, there they are restored before the base hides. Keep the two calls matched when
// changing either.
void TTransferGNGFilterFrm::showEvent(QShowEvent* AEvent)
{
    TCriteriaFilterFrm::showEvent(AEvent);
    if (_FilterAdrFrm)
        _FilterAdrFrm->SaveAdrFilters();
}

void TTransferGNGFilterFrm::hideEvent(QHideEvent* AEvent)
{
    if (_FilterAdrFrm)
        _FilterAdrFrm->RestoreAdrFilters();
    TCriteriaFilterFrm::hideEvent(AEvent);
}

void TTransferGNGFilterFrm::BuildOwnConditions(TBuildState& AState)
{
    // a part that fails adds nothing; the other criteria still apply
    try {
        if (_FilterAdrFrm)
            _FilterAdrFrm->BuildFilterSQL(AState.Parts[QStringLiteral("adr")], AState.FilterStr);
    } catch (const std::exception&) {
        // The address part writes straight into this accumulator, so an exception midway could
        // leave half a condition in it.
        AState.Parts[QStringLiteral("adr")].clear();
    }
    try {
        if (_FilterDocFrm)
            AState.Parts[QStringLiteral("docs")] = _FilterDocFrm->BuildFilterSQL(AState.FilterStr);
    } catch (const std::exception&) {
        AState.Parts[QStringLiteral("docs")].clear();
    }
    if (const QString more = MoreObjSQLMemo->toPlainText().trimmed(); !more.isEmpty()) {
        AState.Parts[QStringLiteral("obj")] = QStringLiteral("(Obj_ID in (Select M.ID From Appart M Where") + CRLF
            + QStringLiteral("      ") + more + QStringLiteral("  /*---Объект---*/") + CRLF + QStringLiteral("    ))");
        AState.FilterStr += U("Объект(") + MoreObjStrMemo->toPlainText() + QStringLiteral("),");
    }
    // the owner is a text of the record itself: absent is an empty one
    if (OpText(QStringLiteral("UrFiz")) == U("Отсутствует")) {
        // IsNull turns a null name into an empty one, so records with either count as having no
        // owner. The piece ends in " and " so that another can follow it.
        AState.Main += QStringLiteral("IsNull(M.UrFizName,'') = '' and ");
        AState.FilterStr += U("Собственник отсутствует,");
    }
}

// Each click builds a new objects' window on the stack and clears its edits, so an earlier special
// condition is not loaded back for editing. Accepting replaces both memos as a whole and
// cancelling leaves them as they were. The manual mode controls are locked before the window
// opens.
void TTransferGNGFilterFrm::ObjFilterBtnClick()
{
    TAppartFilterFrm w(this);
    w.ClearFilterEdits(true);
    w.ManualFilterRB->setEnabled(false);
    w.ManualSQLMemo->setReadOnly(true);
    w.ManualSQLMemo->setPalette(w.palette());
    try {
        if (const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QStringLiteral("sAppartTable")))
            w.Init(item->ID);
    } catch (const std::exception&) {
        // without the tree item the objects' window filters over no register
    }
    const bool ok = RunObjectFilter ? RunObjectFilter(w) : w.exec() == QDialog::Accepted;
    if (ok) {
        MoreObjSQLMemo->setPlainText(w.WhereFilterSQL);
        MoreObjStrMemo->setPlainText(w.FilterStr);
    }
}

ORMEL_REGISTER_WINDOW(TTransferGNGFilterFrm, &TTransferGNGFilterFrm::Init);

} // namespace ormel::client::filters::objects
