/*
 * Builds the editors of a formula row, its grid and the button that takes a formula from the
 * reference book. CDS is the contract and CDS_ the rows being edited; the overrides supply the
 * columns, the defaults of a new row and the state of the button. A formula reaches a row in two
 * ways: from the contract's type when the row is made, or through the chooser, which works on the
 * formula look-up.
 */
#include "client/leases/_ArFormulaForm.h"
#include "client/leases/DataSetStates.h"

#include "client/forms/DetailForms.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/services/core/ServerCalls.h"
#include "client/services/core/Services.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/leases/ContractRules.h"
#include "client/services/money/RentCalls.h"
#include "client/services/openers/DocumentChooser.h"
#include "client/services/openers/SprOpeners.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/Dialogs.h"
#include "ui/OrmelEditors.h"
#include "ui/OrmelGrid.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::leases {

ORMEL_REGISTER_DETAIL_FORM(T_ArFormulaFrm);

namespace {

using namespace forms;

// The last item of the parent's layout is taken to be its stretch, so with two buttons and a
// stretch (count 3) the new one goes in at index 2. An empty layout gives index 0 instead of -1.
QPushButton* NewButton(QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    if (auto* l = qobject_cast<QBoxLayout*>(AParent->layout()))
        l->insertWidget(std::max(0, l->count() - 1), b); // before the stretch
    return b;
}

} // namespace

T_ArFormulaFrm::T_ArFormulaFrm(QWidget* AParent)
    : TArDetailForm(AParent, "_ArFormulaFrm", QStringLiteral("Формулы"), "ArKoef", "Tek_ArFormulaFrm", "ArObj_Formula")
{
    using Self = T_ArFormulaFrm;
    // Static, so it is made with the first form and reused by later ones; nothing in it may depend
    // on one instance.
    static const TNode layout = Panel(TLayout::Form,
        {
            Field(ORMEL_MEMBER(FormulaDBLEdit), "Formula_ID", QStringLiteral("Формула")).List("FormulaCDS"),
            Row(QStringLiteral("Период действия записи: начало"),
                {
                    DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat"),
                    DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")),
                }),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    AddBtn->setText(QStringLiteral("Добавить формулу"));
    DelBtn->setText(QStringLiteral("Удалить формулу"));
    ChooseBtn = NewButton(BtnPanel, "ChooseBtn", QStringLiteral("Выбрать из справочника"));
    QObject::connect(ChooseBtn, &QPushButton::clicked, this, [this] { ChooseBtnClick(); });
    Loaded();
}

void T_ArFormulaFrm::ApplyColumns()
{
    // The column shows the name field, Formula, while the editor writes the key, Formula_ID.
    static const TListDecl d {.StorageName = QStringLiteral("Формулы договора"),
        .Columns = {{"Formula", QStringLiteral("Формула"), 40}, {"BegDat", QStringLiteral("Начало"), 10},
            {"EndDat", QStringLiteral("Окончание"), 10}}};
    // the grid shows the formulas by name
    if (db::TDataSet& names = services::RefBookDataSet(QStringLiteral("FormulaCDS")); !names.Active())
        names.Open();
    ApplyListDecl(d, *Grid, *CDS_);
    ChooseBtn->setEnabled(HasRows(CDS_));
}

void T_ArFormulaFrm::RefreshControls()
{
    TArDetailForm::RefreshControls();
    // a row added or removed since the page opened changes what may be chosen
    ChooseBtn->setEnabled(!ViewMode(FMode) && HasRows(CDS_));
}

bool T_ArFormulaFrm::OwnRow() const
{
    return HasRows(CDS_);
}

void T_ArFormulaFrm::FillNewRow()
{
    // The contract's type suggests the formula; 0 means it has none, and the field is then left
    // for the user.
    const int formula = services::GetArDogTypeFormulaID(IntOf(CDS, "SpArDogType_ID"));
    if (formula != 0)
        Put(CDS_, "Formula_ID", Variant(int32_t(formula)));
}

void T_ArFormulaFrm::ChooseBtnClick()
{
    // Mode and row are tested here again, so a click does nothing without a row to change.
    if (ViewMode(FMode) || !HasRows(CDS_))
        return;
    if (services::ShowFormulaConstructor(QString(), true, this, FormulaDBLEdit))
        services::SetLookupComboSprChoice(this, FormulaDBLEdit);
}

// -- base-month sums ----------------------------------------------------------------------------------

} // namespace ormel::client::leases
