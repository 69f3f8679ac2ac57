/*
 * Runs a dialog over the shares of one contract object. The constructor builds the editors with no
 * data behind them; Init then has to supply the contract (CDS), the objects (ObjCDS) and the
 * shares (CDS_) and attach DS and the grid. New rows draw their key and area from the object and
 * their document from the contract. RefreshControls opens the editors according to FMode and the
 * presence of a row, and OkBtnClick posts the pending row before closing.
 */
#include "client/leases/_ArObjDoljaForm.h"
#include "client/leases/DataSetStates.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/rights/MoneyRights.h"
#include "core/OrmelError.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelGrid.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::leases {

ORMEL_REGISTER_WINDOW(T_ArObjDoljaFrm, &T_ArObjDoljaFrm::Init);

namespace {

using namespace forms;

// Appends at the end of the layout, so the buttons stand in the order of the calls.
QPushButton* AddButton(QHBoxLayout* ALayout, QWidget* AParent, const char* AName, const QString& ACaption)
{
    auto* b = new QPushButton(ACaption, AParent);
    b->setObjectName(QString::fromLatin1(AName));
    ALayout->addWidget(b);
    return b;
}

} // namespace

T_ArObjDoljaFrm::T_ArObjDoljaFrm(QWidget* AParent)
    : TArDetailForm(
        AParent, "_ArObjDoljaFrm", QStringLiteral("Доли объекта по договору"), "ArObj_Dolja", "Tek_ArObjDoljaFrm", "ArObj_Dolja")
{
    using Self = T_ArObjDoljaFrm;
    // Made once, on the first construction, and shared by later dialogs, so it must hold nothing
    // that belongs to one of them.
    static const TNode layout = Panel(TLayout::Form,
        {
            Row(QStringLiteral("Доля"),
                {
                    Field(ORMEL_MEMBER(DoljaUpDBEdit), "Dolja_Up", QStringLiteral("числитель")),
                    Field(ORMEL_MEMBER(DoljaDownDBEdit), "Dolja_Down", QStringLiteral("знаменатель")),
                }),
            Row(QStringLiteral("Период действия"),
                {
                    DateField(ORMEL_MEMBER(BegDatDBEdit), "BegDat", QStringLiteral("начало")),
                    DateField(ORMEL_MEMBER(EndDatDBEdit), "EndDat", QStringLiteral("окончание")),
                }),
            Field(ORMEL_MEMBER(DoljaPrimDBEdit), "Dolja_Prim", QStringLiteral("Примечание")),
        });
    static const TNode doc = Panel(TLayout::Horizontal,
        {
            Field(ORMEL_MEMBER(DogNumDBEdit), "DogNum", QStringLiteral("Номер")),
            DateField(ORMEL_MEMBER(DogDatDBEdit), "DogDat", QStringLiteral("от")),
        });
    auto* l = new QVBoxLayout(EditPanel);
    l->setContentsMargins(0, 0, 0, 0);
    Build(*this, layout, EditPanel, DS);
    // The document fields are built from a description of their own into a group box, which lets
    // Init hide them together with their caption.
    DocPanel = new QGroupBox(QStringLiteral("Согласно договору/доп. соглашению:"), EditPanel);
    DocPanel->setObjectName(QStringLiteral("DocPanel"));
    new QVBoxLayout(DocPanel);
    Build(*this, doc, DocPanel, DS);
    l->addWidget(DocPanel);
    AddBtn->setText(QStringLiteral("Добавить долю"));
    DelBtn->setText(QStringLiteral("Удалить долю"));
    // The cast is unchecked: BtnPanel must already have a QHBoxLayout.
    auto* bl = static_cast<QHBoxLayout*>(BtnPanel->layout());
    OkBtn = AddButton(bl, BtnPanel, "OkBtn", QStringLiteral("Выполнить"));
    CancelBtn = AddButton(bl, BtnPanel, "CancelBtn", QStringLiteral("Отменить"));
    QObject::connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] { reject(); });
    Loaded();
}

// A missing dataset gives false before any member is touched. The pointers are kept and used by
// the later handlers, so the datasets have to stay alive while the dialog is in use.
bool T_ArObjDoljaFrm::Init(db::TDataSet* AArCDS, db::TDataSet* AObjCDS, db::TDataSet* ASharesCDS, int AEditMode)
{
    if (!AArCDS || !AObjCDS || !ASharesCDS)
        return false;
    // Lowered while the datasets are attached and the controls set, and raised again at the end.
    FIsEvent = false;
    CDS = AArCDS;
    ObjCDS = AObjCDS;
    CDS_ = ASharesCDS;
    // Mode 7 becomes 1, which RefreshControls treats as read-only, and 4 becomes 3; for instance 2
    // passes through unchanged.
    FMode = AEditMode == 7 ? 1 : AEditMode == 4 ? 3 : AEditMode;
    DS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    ApplyColumns();
    // the tax-potential contracts keep no document of a share
    bool tax = false;
    // If the look-up throws, tax keeps its false and the document group stays visible.
    try {
        tax = services::IsReestrInItemOf(IntOf(CDS, "SpArDogType_ID"), QStringLiteral("sNPForm"));
    } catch (const EOrmelError&) { // a register outside the tree has its documents
    }
    DocPanel->setVisible(!tax);
    for (ui::TOrmelDataEditor* e : {DogNumDBEdit, DogDatDBEdit})
        e->SetReadOnly(true);
    RefreshControls();
    FIsEvent = true;
    return true;
}

void T_ArObjDoljaFrm::ApplyColumns()
{
    static const TListDecl d {.StorageName = QStringLiteral("Доли объекта по договору"),
        .Columns = {{"Dolja", QStringLiteral("Доля"), 8}, {"Dolja_Up", QStringLiteral("Доля числитель"), 8},
            {"Dolja_Down", QStringLiteral("Доля знаменатель"), 8}, {"DoljaProc", QStringLiteral("Процент"), 8},
            {"BegDat", QStringLiteral("Начало"), 10}, {"EndDat", QStringLiteral("Окончание"), 10},
            {"DogS", QStringLiteral("Площадь по договору"), 10}, {"S", QStringLiteral("Общая площадь"), 10},
            {"Arenda_ID", QStringLiteral("Код договора/доп.соглашения"), 8},
            {"DogNum", QStringLiteral("№ договора/доп.соглашения"), 14},
            {"DogDat", QStringLiteral("Дата договора/доп.соглашения"), 10}, {"Dolja_Prim", QStringLiteral("Примечание"), 30}}};
    ApplyListDecl(d, *Grid, *CDS_);
}

// A row alone is enough here; whether the mode permits editing is tested separately in
// RefreshControls.
bool T_ArObjDoljaFrm::OwnRow() const
{
    return CDS_ && CDS_->Active() && !CDS_->IsEmpty();
}

// The base form goes first, so the settings below have the last word. With no share in the set the
// editors stay read-only even in an editing mode, and the document's number and date are read-only
// in any mode.
void T_ArObjDoljaFrm::RefreshControls()
{
    TArDetailForm::RefreshControls();
    const bool edit = FMode != 1;
    OkBtn->setEnabled(edit);
    for (ui::TOrmelDataEditor* e : {DoljaUpDBEdit, DoljaDownDBEdit, BegDatDBEdit, EndDatDBEdit, DoljaPrimDBEdit})
        e->SetReadOnly(!edit || !OwnRow());
    for (ui::TOrmelDataEditor* e : {DogNumDBEdit, DogDatDBEdit})
        e->SetReadOnly(true);
}

void T_ArObjDoljaFrm::FillNewRow()
{
    // Key_ID ties the share to the object on which ObjCDS stands, so that set must be on the right
    // row when a share is added.
    Put(CDS_, "Key_ID", ObjCDS->FieldByName(QStringLiteral("ID")).Value());
    if (const db::TField* s = ObjCDS->FindField(QStringLiteral("S")))
        Put(CDS_, "S", s->Value());
    for (const char* f : {"DogNum", "DogDat"})
        if (CDS->FindField(QString::fromLatin1(f)))
            Put(CDS_, f, CDS->FieldByName(QString::fromLatin1(f)).Value());
    // A new share starts as 1/1, the whole object, and the focus then goes to the numerator.
    Put(CDS_, "Dolja_Up", Variant(1.0));
    Put(CDS_, "Dolja_Down", Variant(1.0));
    // a share an agreement sets lasts for the agreement's term; a contract's is open
    if (IntOf(CDS, "IsDopSogl") == 1) {
        Put(CDS_, "BegDat", CDS->FieldByName(QStringLiteral("BegDat")).Value());
        Put(CDS_, "EndDat", CDS->FieldByName(QStringLiteral("EndDat")).Value());
    }
    DoljaUpDBEdit->setFocus();
}

void T_ArObjDoljaFrm::OkBtnClick()
{
    // A row that is not being edited or inserted has nothing to post, and the dialog simply closes
    // as accepted.
    if (CDS_->State() == db::dsEdit || CDS_->State() == db::dsInsert)
        CDS_->Post(); // a refused share keeps the dialog open
    accept();
}

} // namespace ormel::client::leases
