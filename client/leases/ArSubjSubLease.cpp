// The sub-lease group of the contract subjects form: what a sub-tenant of the contract sub-leases, kept in
// the card's working copy of the sub-lease rows and saved with the card. The premises form's rows are
// parts of the contract's premises; the land form (_LArSubjForm.cpp) fills in its plots and purposes.
#include "client/leases/ArDetailForms.h"
#include "client/leases/DataSetStates.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/leases/ArCardForm.h"
#include "client/services/core/LookupLists.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/ServiceWindows.h"
#include "client/services/core/Services.h"
#include "client/services/data/ChoiceCopies.h"
#include "client/services/data/RefBookRows.h"
#include "client/services/leases/LeaseServices.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Adm.h"
#include "client/services/rights/ReestrMenu.h"
#include "core/OrmelError.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelCardForm.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

namespace ormel::client::leases {

namespace {

using forms::IntOf;
using namespace forms;

// The registers whose premises are never sub-let: pledges, sales, exchanges, free use and the like.
constexpr int kNoSubLeaseReestrs[]
    = {125, 129, 130, 131, 132, 133, 134, 135, 159, 161, 162, 166, 169, 178, 179, 182, 184, 186, 188, 189};

// Register 0, meaning no card, belongs to nothing and is answered without asking the service.
bool InItem(int AReestr, const char* AItem)
{
    try {
        return AReestr != 0 && services::IsReestrInItem(AReestr, QString::fromLatin1(AItem));
    } catch (const EOrmelError&) {
        return false; // a program without that register item
    }
}

// The coefficient a new sub-lease row starts with: the sub-lease coefficient of the coefficients book (its row
// 28), 2 where the book gives none.
constexpr int kSubLeaseKoef = 28;

// An empty or zero coefficient counts as not given: a stored 1.5 is returned as 1.5, while 0 gives
// 2. A failure to read the book also ends in 2, so adding a sub-lease row does not fail because of
// it.
Variant DefaultSubLeaseK()
{
    try {
        const Variant k = services::GetSprFieldValue(
            &services::RefBookDataSet(QStringLiteral("SpKoefCDS")), Variant(int32_t(kSubLeaseKoef)), QStringLiteral("K"));
        if (!k.IsEmptyOrNull() && k.AsFloat() != 0)
            return Variant(k.AsFloat());
    } catch (const std::exception&) {
        // the book unread: the usual coefficient
    }
    return Variant(2.0);
}

} // namespace

// The row-change handler captures this form, so it is removed before anything it would reach is
// destroyed. SubArDS is created without an owner and is therefore deleted here by hand.
T_ArSubjFrm::~T_ArSubjFrm()
{
    DS->OnDataChange = nullptr;
    _AdrTextFrm.reset(); // the panel's editors go before the data set they show
    delete SubArDS;
}

// Builds the group's grid, buttons and share display for both kinds of contract, but the editors
// only for premises. On a land contract SDBEdit, KDBEdit, NaznSprBtn and the address panel are not
// made here, which is why other methods test them for null.
void T_ArSubjFrm::MakeSubArGroup(bool ALand)
{
    using Self = T_ArSubjFrm;
    SubArDS = new db::TDataSource;
    SubArGroupBox = new QGroupBox(ALand ? QStringLiteral("Субаренда")
                                        : QStringLiteral("Объекты субаренды текущего субарендатора  [для субарендаторов по "
                                                         "договорам аренды]"),
        this);
    SubArGroupBox->setObjectName(QStringLiteral("SubArGroupBox"));
    auto* gl = new QVBoxLayout(SubArGroupBox);
    SubArcxGrid = new ui::TOrmelGrid(SubArGroupBox);
    SubArcxGrid->setObjectName(QStringLiteral("SubArcxGrid"));
    SubArGrid = SubArcxGrid->ActiveView();
    SubArGrid->setObjectName(QStringLiteral("SubArGrid"));
    gl->addWidget(SubArcxGrid, 1);
    SubArEditPanel = new QWidget(SubArGroupBox);
    SubArEditPanel->setObjectName(QStringLiteral("SubArEditPanel"));
    new QVBoxLayout(SubArEditPanel);
    SubArEditPanel->layout()->setContentsMargins(0, 0, 0, 0);
    gl->addWidget(SubArEditPanel);
    if (!ALand) {
        static const TNode layout = Panel(TLayout::Form,
            {
                Row(QStringLiteral("Объект субаренды"),
                    {Button(ORMEL_MEMBER(SubArObjBtn), QStringLiteral("Объект субаренды")), Stretch()}),
                Field(ORMEL_MEMBER(SDBEdit), "S", QStringLiteral("Площадь субаренды")),
                Field(ORMEL_MEMBER(KDBEdit), "K", QStringLiteral("Коэффициент")),
                Row(QStringLiteral("Назначение"),
                    {Field(ORMEL_MEMBER(NaznDBLEdit), "SpNazn_ID").List("SpNaznCDS"),
                        Field(ORMEL_MEMBER(NaznValDBEdit), "NaznVal"),
                        Button(ORMEL_MEMBER(NaznSprBtn), QStringLiteral("Выбрать из справочника"))}),
            });
        // The editors are bound to SubArDS, which gets its data set only in OpenSubAr; until then
        // they have no row to show.
        Build(*this, layout, SubArEditPanel, SubArDS);
        SubArAdrGDFormDisplay = new ui::TOrmelEmbeddedFormPanel(SubArEditPanel);
        SubArAdrGDFormDisplay->setObjectName(QStringLiteral("AdrGDFormDisplay"));
        SubArEditPanel->layout()->addWidget(SubArAdrGDFormDisplay);
        QObject::connect(SubArObjBtn, &QPushButton::clicked, this, [this] { SubArObjBtnClick(); });
        QObject::connect(SubArGrid, &QAbstractItemView::doubleClicked, this, [this] { SubArObjBtnClick(); });
        QObject::connect(NaznSprBtn, &QPushButton::clicked, this, [this] { NaznSprBtnClick(); });
        // while down, the purposes the contract's register may give
        NaznDBLEdit->SetPopupHooks([this] { services::NarrowLookup(NaznDBLEdit, CDS, CardFrm ? CardFrm->Reestr() : 0); },
            [this] { services::WidenLookup(NaznDBLEdit); });
    }
    auto* bl = new QHBoxLayout;
    AddSubArBtn = new QPushButton(QStringLiteral("Добавить объект субаренды"), SubArGroupBox);
    AddSubArBtn->setObjectName(QStringLiteral("AddSubArBtn"));
    DelSubArBtn = new QPushButton(QStringLiteral("Удалить объект субаренды"), SubArGroupBox);
    DelSubArBtn->setObjectName(QStringLiteral("DelSubArBtn"));
    bl->addWidget(AddSubArBtn);
    bl->addWidget(DelSubArBtn);
    bl->addStretch(1);
    // the share of the contract's area the sub-lease takes, recomputed with every change of the area
    bl->addWidget(new QLabel(QStringLiteral("% от площади договора"), SubArGroupBox));
    SPercentEdit = new QLineEdit(SubArGroupBox);
    SPercentEdit->setObjectName(QStringLiteral("SPercentEdit"));
    SPercentEdit->setReadOnly(true);
    SPercentEdit->setMaximumWidth(80);
    bl->addWidget(SPercentEdit);
    gl->addLayout(bl);
    static_cast<QVBoxLayout*>(QWidget::layout())->addWidget(SubArGroupBox, 1);
    // Stays hidden until ReInitCanCard has checked the register and the user's right to see
    // sub-leases.
    SubArGroupBox->hide();
    QObject::connect(AddSubArBtn, &QPushButton::clicked, this, [this] { AddSubArObj(); });
    QObject::connect(DelSubArBtn, &QPushButton::clicked, this, [this] { DelSubArObj(); });
    // another subject's sub-leases follow the subject row
    DS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        // A given field means a change within the row, which cannot alter whose sub-leases are
        // shown. While the row is being edited nothing is reopened either; AddSubArObj makes up
        // for that after posting.
        if (AField || !CDS_ || !CDS_->Active() || Editing(CDS_) || !FSubArVisible)
            return;
        // Rows are reopened only when the subject's key differs from the one they were opened for.
        // Otherwise just the controls are refreshed, since the subject's type may have changed.
        if (const int subject = CDS_->IsEmpty() ? 0 : IntOf(CDS_, "ID"); subject != FSubArSubject)
            OpenSubAr();
        else
            _CanEdit();
    };
    // another sub-lease row shows its own share, without the warning
    SubArDS->OnDataChange = [this](db::TDataSource&, db::TField* AField) {
        // Changes of the area itself are handled by the field's own OnChange, set in OpenSubAr,
        // which may warn about the limit. This handler only repaints the share when the row
        // changes.
        if (AField || !SPercentEdit)
            return;
        const db::TField* s = HasRows(_SubCDS) ? _SubCDS->FindField(QStringLiteral("S")) : nullptr;
        const db::TField* total = CDS ? CDS->FindField(QStringLiteral("S")) : nullptr;
        SPercentEdit->setText(
            QString::number(SPercent(s && !s->IsNull() ? s->AsFloat() : 0, total ? total->Value() : Variant()), 'f', 2));
    };
}

// Three grounds hide the group: an exchange, a register in the list above, or a register belonging
// to one of the two items. A register item the program does not know hides nothing.
bool T_ArSubjFrm::SubArShown(int AReestr) const
{
    return !IsMena
        && std::find(std::begin(kNoSubLeaseReestrs), std::end(kNoSubLeaseReestrs), AReestr) == std::end(kNoSubLeaseReestrs)
        && !InItem(AReestr, "sOForm") && !InItem(AReestr, "sZalogForm");
}

// Adapts the form to the card's register and the user's rights: which panels appear, whether the
// sub-lease group is shown and in which mode its rows are opened. It reads IsMena and WithDolja,
// so BeforeOpenRows must have run.
void T_ArSubjFrm::ReInitCanCard()
{
    const int reestr = CardFrm ? CardFrm->Reestr() : 0;
    if (!FLand) {
        // an exchange's parties have shares, not types, dates or documents: the edit panel keeps the subject's line
        TypePanel->setVisible(!IsMena);
        DocPanel->setVisible(!IsMena);
        DoljaPanel->setVisible(WithDolja);
        // The height is at least 55 and is scaled to the screen. With an editor hint of 30 it is
        // 55 at 96 dpi, and 55 * 144 / 96 = 82 at 144 dpi.
        if (IsMena)
            EditPanel->setFixedHeight(std::max(55, SubjIDDBEdit->sizeHint().height()) * logicalDpiY() / 96);
        else {
            // A fixed height sets both the minimum and the maximum, so both are released when the
            // contract is not an exchange; otherwise the panel would stay cut to one line.
            EditPanel->setMinimumHeight(0);
            EditPanel->setMaximumHeight(QWIDGETSIZE_MAX);
        }
        if (CDS_ && CDS_->Active())
            ApplyColumns();
    }
    bool perRecord = false;
    FSubArVisible = CardFrm && SubArShown(reestr)
        && services::CheckUserRights(CDS, reestr, 1, QStringLiteral("SubAr"), -1, true, perRecord, false);
    SubArGroupBox->setVisible(FSubArVisible);
    // Sub-leases start in mode 1 and follow the form's mode only if that mode is an editing one
    // and the user has the right to it. The rights check knows mode 4 as 3, but SubAr_Mode keeps
    // 4.
    SubAr_Mode = 1;
    if (FSubArVisible && EditableMode(FMode)) {
        SubAr_Mode = FMode;
        if (!services::CheckUserRights(
                CDS, reestr, FMode == 4 ? 3 : FMode, QStringLiteral("SubAr"), -1, true, SubAr_AdmWithSp, false))
            SubAr_Mode = 1;
    }
    if (FSubArVisible)
        AfterReInit();
}

// Opens the sub-leases of the current subject row and connects the grid, the editors and the
// address panel to them. It does nothing while the group is hidden. Subject 0 is used for an empty
// subject list.
void T_ArSubjFrm::OpenSubAr()
{
    if (!FSubArVisible || !CardFrm || !CDS_ || !CDS_->Active())
        return;
    FSubArSubject = CDS_->IsEmpty() ? 0 : IntOf(CDS_, "ID");
    // An unfinished edit belongs to the subject shown before, so it is posted before the rows are
    // opened for another key.
    if (Editing(_SubCDS))
        _SubCDS->Post();
    if (!KeyedRows(_SubCDS, SubArSource(), SubArTable(), "ArSubj_ID", FSubArSubject, SubAr_Mode))
        return;
    if (SubArDS->DataSet() != _SubCDS)
        SubArDS->SetDataSet(_SubCDS);
    SubArGrid->SetDataSet(_SubCDS);
    SubArOpened();
    if (SubArAdrGDFormDisplay)
        services::EmbedServiceWindow(SubArAdrGDFormDisplay, _AdrTextFrm, QStringLiteral("T_AdrTextFrm"), {{"CDS", _SubCDS}});
    // the fields are made anew on every open
    if (db::TField* s = _SubCDS->FindField(QStringLiteral("S")))
        s->OnChange = [this](db::TField& AField) {
            // With FIsEvent off, as while a chosen part is being written, the area can be filled
            // without recomputing the share or showing the warning.
            if (FIsEvent)
                GetSPercent(AField.Value());
        };
    _CanEdit();
}

// Sets the premises columns and the reaction to a new purpose. It runs after each opening because
// the handler has to be hung on the fields of the rows just opened.
void T_ArSubjFrm::SubArOpened()
{
    static const TListDecl d {.StorageName = QStringLiteral("Объекты субаренды"),
        .Columns = {{"PartsName", QStringLiteral("Часть помещения"), 20}, {"Appart_ID", QStringLiteral("Код объекта"), 8},
            {"Street", QStringLiteral("Улица"), 20}, {"Dom", QStringLiteral("Дом"), 6}, {"kv", QStringLiteral("Кв."), 6},
            {"S", QStringLiteral("Площадь субаренды"), 10}, {"K", QStringLiteral("Коэффициент"), 8},
            {"Nazn", QStringLiteral("Назначение"), 20}, {"NaznVal", QStringLiteral("Коэф. назначения"), 8}}};
    ApplyListDecl(d, *SubArGrid, *_SubCDS);
    if (db::TField* f = _SubCDS->FindField(QStringLiteral("SpNazn_ID")))
        f->OnChange = [this](db::TField&) { NaznChanged(); };
}

// Entries may be null where the editors were not built, so callers must test each one.
std::vector<ui::TOrmelDataEditor*> T_ArSubjFrm::SubArEditors() const
{
    return {SDBEdit, KDBEdit, NaznDBLEdit, NaznValDBEdit};
}

// Sets what the user may do with the sub-leases right now. Editing needs a sub-tenant (type 2) as
// the current subject, an editing mode in both the form and the group, an existing row and the
// right. For a type 1 subject the editors are read-only even when every right is present.
void T_ArSubjFrm::_CanEdit()
{
    if (!FSubArVisible || !SubArGroupBox)
        return;
    const bool subTenant = HasRows(CDS_) && IntOf(CDS_, "SpSubjType_ID") == 2;
    const bool modes = EditableMode(FMode) && EditableMode(SubAr_Mode);
    const bool row = HasRows(_SubCDS);
    // The rights service is asked only when the modes and the card already allow editing, which
    // spares the check on every row change of a card opened for viewing.
    const bool right = modes && CardFrm
        && services::CheckUserRights(
            CDS, CardFrm->Reestr(), SubAr_Mode == 4 ? 3 : SubAr_Mode, QStringLiteral("SubAr"), -1, true, SubAr_AdmWithSp, false);
    const bool editable = subTenant && modes && row && right;
    for (ui::TOrmelDataEditor* e : SubArEditors())
        if (e)
            e->SetReadOnly(!editable);
    if (NaznSprBtn)
        NaznSprBtn->setEnabled(editable);
    // the premises form adds by the form's mode alone, the land form needs the sub-leases' too
    AddSubArBtn->setEnabled(subTenant && EditableMode(FMode) && (!SubArAddNeedsItsMode() || EditableMode(SubAr_Mode)));
    // Deleting does not ask for the sub-tenant type, so rows remaining under a subject whose type
    // was changed can still be removed.
    DelSubArBtn->setEnabled(modes && HasRows(CDS_) && row && right);
    if (QPushButton* choose = SubArChooseBtn())
        choose->setEnabled(row);
}

// Adds a sub-lease row for the current sub-tenant. The contract must already have objects, since a
// sub-leased part is chosen among them; without any, the user is told to enter them first.
bool T_ArSubjFrm::AddSubArObj()
{
    if (!CardFrm || !HasRows(CDS_) || !AddSubArBtn->isEnabled())
        return false;
    CardFrm->CreateArObjTab(false);
    db::TDataSet* objects = CardFrm->DetailDataSet(QStringLiteral("ArObj"));
    if (!HasRows(objects)) {
        services::ShowWarning(
            QStringLiteral("Объекты для данного договора не указаны.\r\nНеобходимо сначала указать объекты договора"));
        return false;
    }
    // The subject row is posted first. During its edit the row-change handler does not reopen the
    // sub-leases, so the rows on screen may still belong to another subject, and the comparison
    // below corrects that.
    if (Editing(CDS_))
        CDS_->Post();
    if (FSubArSubject != IntOf(CDS_, "ID"))
        OpenSubAr();
    if (!_SubCDS)
        return false;
    if (Editing(_SubCDS))
        _SubCDS->Post();
    const int id = services::GetGenValue(QString::fromLatin1(SubArTable()), true);
    // Zero means no key was obtained; the method then ends without appending, since a row needs
    // its own ID.
    if (id == 0) {
        if (auto* c = dynamic_cast<db::TClientDataSet*>(_SubCDS))
            c->CancelUpdates();
        return false;
    }
    _SubCDS->Append();
    _SubCDS->FieldByName(QStringLiteral("ID")).SetAsInteger(id);
    // The link to the subject row is what OpenSubAr selects by; it has to be set at once, before
    // FillSubArRow lets the user choose a part.
    _SubCDS->FieldByName(QStringLiteral("ArSubj_ID")).SetValue(CDS_->FieldByName(QStringLiteral("ID")).Value());
    FillSubArRow(*objects);
    return true;
}

// The controls are refreshed before the choice opens, because the first row of an empty list turns
// the editors from read-only to editable. If the user chooses nothing, the row stays with its
// coefficient only.
void T_ArSubjFrm::FillSubArRow(db::TDataSet&)
{
    _SubCDS->FieldByName(QStringLiteral("K")).SetValue(DefaultSubLeaseK());
    _CanEdit();
    SubArObjBtnClick();
}

void T_ArSubjFrm::DelSubArObj()
{
    if (!HasRows(_SubCDS) || !DelSubArBtn->isEnabled())
        return;
    _SubCDS->Delete();
    _CanEdit();
}

// Shows the contract's parts of premises and, in an editing mode, writes the chosen one to the
// current sub-lease row. In a viewing mode the same window shows the current part and nothing is
// written.
void T_ArSubjFrm::SubArObjBtnClick()
{
    if (!CardFrm)
        return;
    CardFrm->CreateArObjTab(false);
    db::TDataSet* objects = CardFrm->DetailDataSet(QStringLiteral("ArObj"));
    if (!HasRows(objects)) {
        services::ShowWarning(
            QStringLiteral("Объекты для данного договора не указаны.\r\nНеобходимо сначала указать объекты договора"));
        return;
    }
    if (!HasRows(_SubCDS))
        return;
    const bool choose = EditableMode(FMode);
    const db::TField& part = _SubCDS->FieldByName(QStringLiteral("Parts_ID"));
    if (!services::ShowApArParts(objects, part.IsNull() ? 0 : part.AsInteger(), choose) || !choose)
        return;
    // The shared choice record is copied, so the values written below come from this choice alone.
    const services::tSprCommonRecord choice = services::SprChoice();
    if (!Editing(_SubCDS))
        _SubCDS->Edit();
    // the part's purpose comes with its own value: the purpose's change handler stays out of it
    const bool was = FIsEvent;
    // With events on, writing SpNazn_ID would let NaznChanged put the purpose's general value into
    // NaznVal.
    FIsEvent = false;
    const std::pair<const char*, Variant> values[]
        = {{"SpReestr_ID", choice.SpReestr_ID}, {"SpPodReestr_ID", choice.SpPodreestr_ID}, {"SpPartsName_ID", choice.Other},
            {"SpNazn_ID", choice.Other1}, {"NaznVal", choice.Other2}, {"Parts_ID", Variant(int32_t(choice.ID))}};
    // Fields missing from the rows are skipped, and a value the choice left empty is stored as
    // null, so nothing of the previously chosen part remains.
    for (const auto& [field, value] : values)
        if (db::TField* f = _SubCDS->FindField(QString::fromLatin1(field)))
            f->SetValue(value.IsEmpty() ? Variant::Null() : value);
    services::SetAdrFieldsFromChoice(_SubCDS);
    FIsEvent = was;
    if (SDBEdit && SDBEdit->isVisible())
        SDBEdit->setFocus();
}

// Replaces the purpose by one from the reference book. The reset of Choose keeps an earlier
// window's choice from being taken when this one is closed without choosing.
void T_ArSubjFrm::NaznSprBtnClick()
{
    if (!HasRows(_SubCDS) || !NaznSprBtn || !NaznSprBtn->isEnabled())
        return;
    services::SprChoice().Choose = false;
    if (!services::ShowSprK(&services::RefBookDataSet(QStringLiteral("SpNaznCDS")),
            &services::RefBookDataSet(QStringLiteral("_SpNaznKCDS")), QStringLiteral("SpNazn"),
            QStringLiteral("Справочник назначений"), true, this, nullptr)
        || !services::SprChoice().Choose || services::SprChoice().ID == 0)
        return;
    if (!Editing(_SubCDS))
        _SubCDS->Edit();
    // Writing the field triggers NaznChanged when events are on, and that fills in the purpose's
    // value; it needs no separate step here.
    _SubCDS->FieldByName(QStringLiteral("SpNazn_ID")).SetAsInteger(services::SprChoice().ID);
}

// Brings NaznVal in line with a newly set purpose. It acts only during an edit with events on. An
// emptied purpose, or one for which no current value is found, leaves the earlier NaznVal in
// place.
void T_ArSubjFrm::NaznChanged()
{
    if (!FIsEvent || !Editing(_SubCDS))
        return;
    const db::TField& nazn = _SubCDS->FieldByName(QStringLiteral("SpNazn_ID"));
    Variant val;
    TDateTime beg, end;
    if (!nazn.IsNull() && services::GetCurrentNaznVal(nazn.AsInteger(), val, beg, end))
        _SubCDS->FieldByName(QStringLiteral("NaznVal")).SetValue(val);
}

} // namespace ormel::client::leases
