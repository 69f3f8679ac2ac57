/*
 * Extends the owners form T_OwnerFrm with operations on the treasury and off-balance accounts,
 * family data for tenants, encumbrances and buttons that open related cards. The constructor adds
 * the controls, AfterOpen finds the data sets linked to the owner rows, and ApplyEditable then
 * sets the controls for the current row. BeforeOpen, AfterOpen and ApplyEditable run the base
 * version first and adjust its result, so that order must stay. Treasury rows are mostly closed to
 * manual editing: SubjectRefused sends the user to the master, which DoKaznaOperation runs on the
 * card.
 */
#include "client/details/OwnerKaznaForm.h"

#include "client/details/AttributeForms.h"
#include "client/details/KaznaOwnersMasterForm.h"
#include "client/forms/CardForm.h"
#include "client/forms/DetailForms.h"
#include "client/forms/FormDecl.h"
#include "client/services/core/Constants.h"
#include "client/services/core/Services.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/openers/CardOpeners.h"
#include "db/DataSet.h"
#include "ui/Dialogs.h"
#include "ui/OrmelDocEdit.h"
#include "ui/OrmelEditors.h"

#include <QAction>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_DETAIL_FORM(T_OwnerKaznaFrm);

const TTimeSlicedDecl& T_OwnerKaznaFrm::Decl()
{
    static const TTimeSlicedDecl d = [] {
        // Starts from a copy of the base declaration, so whatever is not replaced below, such as
        // the table and the kind field, stays that of the owners form. The copy leaves the base's
        // own declaration unchanged.
        TTimeSlicedDecl x = T_OwnerFrm::Decl();
        x.OtherAlias.clear();
        x.CurrentName = "Tek_OwnerKaznaFrm";
        x.DataSetName = "OwnerKaznaCDS_";
        x.Caption = QStringLiteral("Субъекты права, движение в казне");
        x.Grid.StorageName = QStringLiteral("Субъекты права и движение в казне");
        x.Grid.Columns.push_back({"LinkedName", QStringLiteral("Связь"), 16});
        return x;
    }();
    return d;
}

T_OwnerKaznaFrm::T_OwnerKaznaFrm(QWidget* AParent)
    : T_OwnerFrm(Decl(), AParent)
{
    setObjectName(QStringLiteral("_OwnerKaznaFrm"));
    KaznaBtn = new QPushButton(QStringLiteral("Операции"), AddDelPanel);
    KaznaBtn->setObjectName(QStringLiteral("KaznaBtn"));
    // Position 2 here and position 3 for NPBtn below put the two buttons side by side; a widget
    // inserted earlier in this panel would shift both.
    static_cast<QHBoxLayout*>(AddDelPanel->layout())->insertWidget(2, KaznaBtn);
    OperationPopupMenu = new QMenu(KaznaBtn);
    OperationPopupMenu->setObjectName(QStringLiteral("OperationPopupMenu"));
    // Kind tells the treasury from the off-balance account, Mode the direction: 11 includes and 12
    // excludes.
    const struct {
        const char* Caption;
        TKaznaZabalansKind Kind;
        int Mode;
    } operations[] = {{"Включить в казну", kzKazna, 11}, {"Исключить из казны", kzKazna, 12},
        {"Включить на забаланс", kzZabalans, 11}, {"Исключить с забаланса", kzZabalans, 12}};
    for (const auto& o : operations) {
        QAction* a = OperationPopupMenu->addAction(QString::fromUtf8(o.Caption));
        // Kind and mode are captured by value, since the array and the loop variable are gone when
        // the user picks an item.
        QObject::connect(a, &QAction::triggered, this, [this, kind = o.Kind, mode = o.Mode] { DoKaznaOperation(kind, mode); });
    }
    KaznaBtn->setMenu(OperationPopupMenu);
    actSubjCard = new QPushButton(QStringLiteral("Открыть карточку"), SprOwnerBtn->parentWidget());
    actSubjCard->setObjectName(QStringLiteral("actSubjCard"));
    // The button goes right after SprOwnerBtn. If that panel has no horizontal layout, the button
    // remains its child but is not arranged.
    if (auto* row = qobject_cast<QHBoxLayout*>(SprOwnerBtn->parentWidget()->layout()))
        row->insertWidget(row->indexOf(SprOwnerBtn) + 1, actSubjCard);
    QObject::connect(actSubjCard, &QPushButton::clicked, this, [this] { actSubjCardExecute(); });
    NPBtn = new QPushButton(QStringLiteral("Налоговый потенциал"), AddDelPanel);
    NPBtn->setObjectName(QStringLiteral("NPBtn"));
    static_cast<QHBoxLayout*>(AddDelPanel->layout())->insertWidget(3, NPBtn);
    // Hidden until ApplyEditable meets a row whose Linked is 1.
    NPBtn->hide();
    QObject::connect(NPBtn, &QPushButton::clicked, this, [this] { NPBtnClick(); });
    {
        using Self = T_OwnerKaznaFrm;
        using namespace forms;
        static const TNode family = Panel(ORMEL_MEMBER(FamilyPanel), TLayout::Form,
            {
                Row(QStringLiteral("Родственные отн."),
                    {
                        Field(ORMEL_MEMBER(FamilyEdit), "SpFamily_ID").List("SpFamilyCDS").WithStretch(1),
                        Field(ORMEL_MEMBER(IsTemporaryEdit), "IsTemporary", QStringLiteral("Временно проживающий"))
                            .OfKind(ui::TValueKind::vkFlag),
                    }),
                Row(QStringLiteral("Причина выбытия"),
                    {Field(ORMEL_MEMBER(EndReasonEdit), "SpOwnerEndReason_ID").List("SpOwnerEndReasonCDS").WithStretch(1)}),
            });
        TBuiltForm built;
        QWidget* panel = BuildWidget(built, *this, family, EditPanel, DS);
        // in the place of the right of use
        auto* box = qobject_cast<QBoxLayout*>(EditPanel->layout());
        // The family panel belongs next to HozVedPanel because ArrangeOwnerTypeEditors shows at
        // most one of them. An index of -1, when the layout is no box or lacks that panel, makes
        // the panel go to the end of the layout instead.
        const int at = box ? box->indexOf(HozVedPanel) : -1;
        if (box && at >= 0)
            box->insertWidget(at + 1, panel);
        else if (EditPanel->layout())
            EditPanel->layout()->addWidget(panel);
        FamilyPanel->hide();
    }
    actServitude = AutoPopupMenu->addAction(QStringLiteral("Обременения"));
    actServitude->setObjectName(QStringLiteral("actServitude"));
    QObject::connect(actServitude, &QAction::triggered, this, [this] { ServitudeExecute(); });
}

T_OwnerKaznaFrm::~T_OwnerKaznaFrm() = default;

void T_OwnerKaznaFrm::BeforeOpen()
{
    T_OwnerFrm::BeforeOpen();
    // the encumbrances are offered on every register, the owners of a plot's premises on plots only
    NGetOwnersFromAppart->setVisible(AutoBtn->isVisibleTo(this));
    // Must follow the line above, which reads the visibility the base class gave this button; the
    // other way round, the premises item would always be shown. isVisibleTo is used because
    // isVisible is false as long as the form itself is not on screen.
    AutoBtn->setVisible(true);
}

void T_OwnerKaznaFrm::AfterOpen()
{
    T_OwnerFrm::AfterOpen();
    // OwnerDocLinks fills two data sets; only the second is kept by this form, so the first goes
    // to a local that is dropped.
    db::TDataSet* in = nullptr;
    OwnerDocLinks(CDS_, in, OwnersDocsOutLinkCDS);
    // Cleared first, so that a data set from an earlier opening is not kept when the search finds
    // none. The encumbrance rows are recognised by a field name, not by an alias.
    _ServitudeCDS = nullptr;
    services::FindClientDataSetByField(CDS_, _ServitudeCDS, QStringLiteral("SpServitudeReason_ID"));
}

void T_OwnerKaznaFrm::ApplyEditable(bool ARowEditable, bool AValueEditable)
{
    T_OwnerFrm::ApplyEditable(ARowEditable, AValueEditable);
    const bool hasRow = CDS_ && CDS_->Active() && !CDS_->IsEmpty();
    // the treasury row keeps its subject, type, documents and period; its note and inventory number are free
    if (IsMunicipalOwnerRow(CDS_)) {
        // The casts give the list one element type, as the editors are declared with different
        // classes.
        for (ui::TOrmelDataEditor* e : {OwnerIDDBEdit, static_cast<ui::TOrmelDataEditor*>(OwnerTypeDBLEdit),
                 static_cast<ui::TOrmelDataEditor*>(VidSobDBLEdit), static_cast<ui::TOrmelDataEditor*>(HozVedDBLEdit),
                 BegDatDBEdit, EndDatDBEdit, DoljaUPDbEdit, DoljaDownDBEdit})
            e->SetReadOnly(true);
        for (QPushButton* b : {SprOwnerBtn, SprOwnerTypeBtn, SprVidSobBtn, SprHozVedBtn})
            b->setEnabled(false);
        DocEdit->SetReadOnly(true);
        DocEdit->SetDeleteCanEnabled(false);
    }
    // Done at each call because the type of the current row decides which of the two panels is
    // shown.
    ArrangeOwnerTypeEditors();
    for (ui::TOrmelDataEditor* e :
        {static_cast<ui::TOrmelDataEditor*>(FamilyEdit), IsTemporaryEdit, static_cast<ui::TOrmelDataEditor*>(EndReasonEdit)})
        e->SetReadOnly(!ARowEditable || IsMunicipalOwnerRow(CDS_));
    actSubjCard->setEnabled(hasRow && IntOf(CDS_, QStringLiteral("SpOwner_ID")) != 0);
    // Offered on linked rows only, as its click opens the card in LinkedCardID.
    NPBtn->setVisible(hasRow && IntOf(CDS_, QStringLiteral("Linked")) == 1);
    // the treasury is moved in edit modes of a card only
    KaznaBtn->setEnabled(!ViewMode() && CardForm);
    // No test of the mode here: encumbrances can be opened in view mode too, and their form is
    // given Mode().
    actServitude->setEnabled(_ServitudeCDS && CDS_ && CDS_->Active() && !CDS_->IsEmpty());
}

void T_OwnerKaznaFrm::ArrangeOwnerTypeEditors()
{
    QString work;
    // Without a type or without services the work name stays empty, and the row is treated as not
    // being a tenant's.
    if (const int type = IntOf(CDS_, QStringLiteral("SpOwnerType_ID")); type != 0 && services::HasServices()) {
        try {
            db::TDataSet& types = services::RefBookDataSet(QStringLiteral("SpOwnerTypeCDS"));
            if (!types.Active())
                types.Open();
            const Variant v = types.Lookup(QStringLiteral("ID"), Variant(int32_t(type)), QStringLiteral("WorkName"));
            work = v.IsEmptyOrNull() ? QString() : v.AsString().toUpper();
        } catch (const std::exception&) {
            // a book that cannot be read: the editors of any other type
        }
    }
    // Both tenant types show the family fields and hide the right of use. For any other type the
    // family panel is hidden and HozVedPanel appears only when IsOwnerForm is set.
    const bool tenant = work == QLatin1String("NANIMATEL") || work == QLatin1String("NANIMATELTEMP");
    FamilyPanel->setVisible(tenant);
    HozVedPanel->setVisible(!tenant && IsOwnerForm);
}

bool T_OwnerKaznaFrm::RowAllowed() const
{
    // Treasury rows pass this test when they are not linked; ApplyEditable limits them editor by
    // editor.
    return IntOf(CDS_, QStringLiteral("Linked")) == 0;
}

// Decides which rows go into a copied record: linked rows and treasury rows stay behind.
bool T_OwnerKaznaFrm::CopyRow(const db::TDataSet& AOld) const
{
    if (IntOf(&AOld, QStringLiteral("Linked")) != 0 || IsMunicipalOwnerRow(&AOld))
        return false;
    const db::TField* parent = CDS ? CDS->FindField(QStringLiteral("Parent_ID")) : nullptr;
    const int type = IntOf(&AOld, QStringLiteral("SpOwnerType_ID"));
    // When the record has a parent, types 1 and 4 are left out as well. With Parent_ID 12 a row of
    // type 4 is skipped and one of type 2 copied; with an empty Parent_ID both are copied.
    return !(parent && !parent->IsNull() && (type == 1 || type == 4));
}

// True means refused, and the message has then been shown already, so the caller need not show
// another.
bool T_OwnerKaznaFrm::SubjectRefused(int ACode, bool ATyped) const
{
    // The off-balance subject is refused only when typed in; reached in another way it goes on to
    // the treasury test below.
    if (ACode == KaznaOwnerOfKind(kzZabalans) && ATyped) {
        ui::ShowErrorMsg(QStringLiteral("Движение объектов на забалансовом учете производится с помощью соответствующего "
                                        "мастера (см. кнопку \"КАЗНА\") в нижней части экранной формы."));
        return true;
    }
    // The treasury subject is refused whether typed or not, unless the constant OldKazna is "Y";
    // when it is not set, "N" counts. ATyped then changes only the message.
    if (ACode != KaznaOwnerOfKind(kzKazna)
        || services::ReadConstValue(QStringLiteral("OldKazna"), QStringLiteral("N"), true) == QLatin1String("Y"))
        return false;
    ui::ShowErrorMsg(ATyped ? QStringLiteral("Движение объектов в казне производится с помощью соответствующего мастера (см. "
                                             "кнопку \"КАЗНА\") в нижней части экранной формы.")
                            : QStringLiteral("Движение  объектов в казне производится с помощью соответствующего мастера (см. "
                                             "кнопку \"КАЗНА\") в нижней части экранной формы"));
    return true;
}

void T_OwnerKaznaFrm::actSubjCardExecute()
{
    if (const int subject = IntOf(CDS_, QStringLiteral("SpOwner_ID")); subject != 0)
        services::ShowObjectCard(subject, 0, 1);
}

// Opens the card named in LinkedCardID of the current row; with 0 the click does nothing.
void T_OwnerKaznaFrm::NPBtnClick()
{
    if (const int contract = IntOf(CDS_, QStringLiteral("LinkedCardID")); contract != 0)
        services::ShowObjectCard(contract, 0, 1);
}

// Makes InsertedFlag readable by name; other names are left to the base class.
Variant T_OwnerKaznaFrm::Value(const QString& AName) const
{
    if (AName == QLatin1String("InsertedFlag"))
        return Variant(InsertedFlag);
    return T_OwnerFrm::Value(AName);
}

void T_OwnerKaznaFrm::SetValue(const QString& AName, const Variant& AValue)
{
    if (AName == QLatin1String("InsertedFlag"))
        InsertedFlag = AValue.AsBoolean();
}

void T_OwnerKaznaFrm::DoKaznaOperation(TKaznaZabalansKind AKind, int AMode)
{
    // The same condition as for KaznaBtn, repeated because CardForm is dereferenced below.
    if (ViewMode() || !CardForm)
        return;
    // A row still in edit is posted first, so that the master works with the values the user sees.
    if (InEdit(CDS_))
        CDS_->Post();
    // CanEdit follows only when the master reports success; otherwise the form is left as it was.
    if (RunCardKaznaMaster(*CardForm, AKind, AMode))
        CanEdit(false);
}

void T_OwnerKaznaFrm::ServitudeExecute()
{
    if (!_ServitudeCDS || !CDS_ || !CDS_->Active() || CDS_->IsEmpty())
        return;
    // The owner row is posted before its encumbrances are opened, so that they are not edited
    // under an unfinished row.
    if (InEdit(CDS_))
        CDS_->Post();
    // Made at the first use and kept for later ones; Init below gives it the current data sets and
    // mode every time. It is both a child of this form and held by a smart pointer, which works
    // because members are destroyed before QObject deletes its children.
    if (!_ServitudeFrm)
        _ServitudeFrm = std::make_unique<T_ServitudeFrm>(this);
    // A widget with a parent would be drawn inside it; this flag makes it a window of its own.
    _ServitudeFrm->setWindowFlags(Qt::Dialog);
    _ServitudeFrm->Init(CDS, _ServitudeCDS, false, Mode(), FReestr, DocsCDS);
    _ServitudeFrm->ShowModal();
}

} // namespace ormel::client::details
