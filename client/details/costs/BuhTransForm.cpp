/*
 * Shows a journal of postings read-only for the record whose keys the caller passes. Init turns
 * those keys into an SQL condition, reopens the caller's dataset with it and attaches the dataset
 * to the grid and to the data source. From then on a change in the data source leads to
 * RefreshControls, which fills the controls that are not bound to fields and keeps the editing
 * ones locked. Both datasets come from the caller and are detached, not deleted, at the end; the
 * window itself owns the data source. It registers under a name in the window list and answers the
 * dataset rules through IOwningWindow.
 */
#include "client/details/costs/BuhTransForm.h"

#include "client/details/attributes/TimeSlicedForm.h"
#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/services/core/ServiceUtils.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/money/PaymentRegisters.h"
#include "client/services/openers/CardOpeners.h"
#include "client/services/openers/ListPainters.h"
#include "client/services/rights/ReestrMenu.h"
#include "client/services/rights/Registers.h"
#include "db/ClientDataSet.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelGrid.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(T_buhTransFrm, &T_buhTransFrm::Init);

namespace {

using Self = T_buhTransFrm;
using namespace forms;

const QColor kMaroon(0x80, 0x00, 0x00);

// The add, delete and save buttons are part of the layout, but RefreshControls keeps them
// disabled. The caption of the KBK row is bound to a member because Init replaces its text
// according to the register.
const TNode& Layout()
{
    static const TNode n = Panel(TLayout::Vertical,
        {
            Custom(ORMEL_MEMBER(cxGrid)).WithStretch(1),
            Panel(TLayout::Form,
                {
                    Row(QStringLiteral("Дата"),
                        {
                            Field(ORMEL_MEMBER(DatEdit), "Dat").OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(DatIspEdit), "DatIsp", QStringLiteral("Срок исполнения"))
                                .OfKind(ui::TValueKind::vkDate),
                            Field(ORMEL_MEMBER(StateEdit), "UNPState", QStringLiteral("Состояние")).WithStretch(1),
                            Custom(ORMEL_MEMBER(StornCB)),
                        }),
                    Row(QStringLiteral("Дебет"),
                        {
                            Field(ORMEL_MEMBER(DTEdit), "DT_Name").WithStretch(1),
                            Field(ORMEL_MEMBER(KTEdit), "KT_Name", QStringLiteral("Кредит")).WithStretch(1),
                            Field(ORMEL_MEMBER(SummaEdit), "Summa", QStringLiteral("Сумма")),
                        }),
                    Row(QStringLiteral("КБК"), {Field(ORMEL_MEMBER(KBKEdit), "KBKName").WithStretch(1)})
                        .CaptionAs(ORMEL_MEMBER(KBKLbl)),
                    Row(QStringLiteral("Основание"), {Custom(ORMEL_MEMBER(DocInfoEdit)).WithStretch(1)}),
                    Field(ORMEL_MEMBER(NameEdit), "Name", QStringLiteral("Описание")),
                }),
            Panel(ORMEL_MEMBER(SubjPanel), TLayout::Form, {Field(ORMEL_MEMBER(SubjEdit), "FullName", QStringLiteral("Субъект"))}),
            Panel(ORMEL_MEMBER(ArendaPanel), TLayout::Form,
                {
                    Row(QStringLiteral("№ договора"),
                        {
                            Field(ORMEL_MEMBER(DogNumEdit), "DogNum").WithStretch(1),
                            Field(ORMEL_MEMBER(DogDatEdit), "DogDat", QStringLiteral("Дата договора"))
                                .OfKind(ui::TValueKind::vkDate),
                            Button(ORMEL_MEMBER(ArendaBtn), QStringLiteral("Открыть карточку")),
                        }),
                }),
            Panel(TLayout::Form, {Field(ORMEL_MEMBER(PrimEdit), "Prim", QStringLiteral("Примечание"))}),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(AddBtn), QStringLiteral("Добавить проводку")),
                    Button(ORMEL_MEMBER(DelBtn), QStringLiteral("Удалить проводку")),
                    Button(ORMEL_MEMBER(RefreshBtn), QStringLiteral("Обновить")),
                    Stretch(),
                    Button(ORMEL_MEMBER(SaveBtn), QStringLiteral("Сохранить")),
                    Button(ORMEL_MEMBER(CancelBtn), QStringLiteral("Отменить")),
                }),
        });
    return n;
}

// A menu item that stands for a register carries its number negated: an ID of -12 gives 12. A
// missing item, or one with a zero or positive ID, gives 0.
int ReestrOfWorkName(const char* AWorkName)
{
    const services::TReestrMenuItem* item = services::GetReestrItemByWorkName(QString::fromLatin1(AWorkName));
    return item && item->ID < 0 ? -item->ID : 0;
}

} // namespace

T_buhTransFrm::T_buhTransFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FDS(new db::TDataSource)
{
    setObjectName(QStringLiteral("_buhTransFrm"));
    setWindowTitle(QStringLiteral("Бухгалтерская информация"));
    OrmelProperties().FormStorageFileName = QStringLiteral("Бухгалтерская_информация");
    auto* root = new QVBoxLayout(this);
    auto* body = new QWidget(this);
    root->addWidget(body);
    // Creates the widgets behind the members named in the layout, so the lines below that use
    // cxGrid, StornCB or the buttons have to stay after it.
    forms::Build(*this, Layout(), body, FDS);
    Grid = cxGrid->ActiveView();
    Grid->setObjectName(QStringLiteral("Grid"));
    cxGrid->OrmelProperties().StorageName = QStringLiteral("Бухгалтерская информация");
    StornCB->setText(QStringLiteral("СТОРНО"));
    // This is a plain line edit without a field binding; RefreshControls and SetValue put its text
    // in by hand.
    DocInfoEdit->setReadOnly(true);
    DocInfoEdit->setObjectName(QStringLiteral("DocInfoEdit"));
    QObject::connect(RefreshBtn, &QPushButton::clicked, this, [this] { RefreshBtnClick(); });
    QObject::connect(ArendaBtn, &QPushButton::clicked, this, [this] { ArendaBtnClick(); });
    // The row under edit is cancelled first, then the whole change log is dropped, including
    // changes that were pending before the window opened. The dataset itself stays open for its
    // caller.
    QObject::connect(CancelBtn, &QPushButton::clicked, this, [this] {
        if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_); c && c->Active()) {
            if (InEdit(CDS_))
                CDS_->Cancel();
            c->CancelUpdates();
        }
        reject();
    });
    FDS->OnDataChange = [this](db::TDataSource&, db::TField*) { RefreshControls(); };
    // a posting of a reversal stands out in bold maroon on the colour of its state
    services::SetCustomDrawCell(*Grid, [this](const QModelIndex& AIndex, QStyleOptionViewItem& AOption) {
        // The view's index is translated to a row of the source data, since the two can differ in
        // a sorted or filtered grid. Selected rows keep the usual selection look.
        const int row = Grid->DataController().SourceRow(AIndex);
        if (row < 0 || (AOption.state & QStyle::State_Selected))
            return;
        // A field without a column in the model reads as an empty value; for the state this leads
        // to the default colour of PaintRow.
        auto value = [&](const char* AField) {
            const int c = Grid->Model().ColumnOfField(QString::fromLatin1(AField));
            return c < 0 ? Variant() : Grid->Model().Value(row, c);
        };
        const Variant state = value("SpUNPState_ID");
        PaintRow(state.IsEmptyOrNull() ? QString() : state.AsString(),
            value("IsStorn").AsString().toUpper() == QLatin1String("Y"), AOption);
    });
    resize(900, 600);
    // FRegistered remembers that registration took place, so the destructor removes only what was
    // entered here.
    if (services::HasServices()) {
        services::Services().Windows().Register(QStringLiteral("Tek_buhTransFrm"), this);
        FRegistered = true;
    }
}

T_buhTransFrm::~T_buhTransFrm()
{
    if (FRegistered && services::HasServices())
        services::Services().Windows().Unregister(QStringLiteral("Tek_buhTransFrm"), this);
    // The handler goes first: detaching the dataset may report a data change, and RefreshControls
    // must not run on a window that is being destroyed. The grid and the source are then freed
    // from a dataset that may live longer than the window.
    FDS->OnDataChange = nullptr;
    Grid->SetDataSet(nullptr);
    FDS->SetDataSet(nullptr);
    delete FDS;
}

// An empty state, or text that is not a number, becomes 0 and takes the pale red of the default
// branch. State and reversal add up: "3" with the reversal mark gives struck-out, bold maroon text
// on an unchanged background.
void T_buhTransFrm::PaintRow(const QString& AState, bool AStorn, QStyleOptionViewItem& AOption)
{
    const int state = AState.isEmpty() ? 0 : AState.toInt();
    switch (state) {
    case 1: AOption.backgroundBrush = QColor(0xA8, 0xFF, 0xA8); break;
    case 2: AOption.backgroundBrush = QColor(Qt::white); break;
    case 3: AOption.font.setStrikeOut(true); break;
    case 4: AOption.backgroundBrush = QColor(0xFF, 0xFF, 0x9D); break;
    default: AOption.backgroundBrush = QColor(0xFF, 0xD5, 0xD5); break;
    }
    if (AStorn) {
        AOption.font.setBold(true);
        AOption.palette.setColor(QPalette::Text, kMaroon);
    }
}

// A zero key adds no condition, and with nothing to add the result is an empty string. Contract 7
// with register 3 gives just "T.Arenda_ID=7". Subject 5 with register 3 gives "t.Subj_ID=5" and
// "T.SpUNPReestr_ID=3" joined by And, provided the objects' register is not 3 as well.
QString T_buhTransFrm::BuildWhere(
    int AForKazna_ID, int AObj_ID, int AArenda_ID, int ASubj_ID, int AKey_ID, int AUNPReestr, int AObjectsReestr)
{
    // every value is a key of the system's own rows, written as a number
    QStringList w;
    if (ASubj_ID != 0)
        w << QStringLiteral("t.Subj_ID=") + QString::number(ASubj_ID);
    if (AArenda_ID != 0)
        w << QStringLiteral("T.Arenda_ID=") + QString::number(AArenda_ID);
    if (AObj_ID != 0)
        w << QStringLiteral("T.Obj_ID=") + QString::number(AObj_ID);
    // The treasury cost is reached through a Cost row: the posting's Key_ID has to be the ID of a
    // cost whose Kazna_ID is the given one.
    if (AForKazna_ID != 0)
        w << QStringLiteral("Exists(Select C.ID From Cost C Where C.ID=T.Key_ID And C.Kazna_ID=") + QString::number(AForKazna_ID)
                + QStringLiteral(")");
    // The register narrows the journal only when no object, record or contract is given, as each
    // of those is narrower already. A subject or a treasury cost does not switch it off. The
    // objects' own register is not used as a condition.
    if (AUNPReestr != 0 && AUNPReestr != AObjectsReestr && AObj_ID == 0 && AKey_ID == 0 && AArenda_ID == 0)
        w << QStringLiteral("T.SpUNPReestr_ID=") + QString::number(AUNPReestr);
    if (AKey_ID != 0)
        w << QStringLiteral("T.Key_ID=") + QString::number(AKey_ID);
    return w.join(QStringLiteral(" And \r\n"));
}

// Returns false only when there is no postings dataset, and the keys are stored by then. The edit
// mode parameter has no name because it is ignored.
bool T_buhTransFrm::Init(int AForKazna_ID, int AObj_ID, int AArenda_ID, int ASubj_ID, int AKey_ID, bool, int AUNPReestr,
    int AReestr, db::TDataSet* AKeyCDS, db::TDataSet* ATrans)
{
    services::THourGlass wait;
    ForKazna_ID = AForKazna_ID;
    Obj_ID = AObj_ID;
    Arenda_ID = AArenda_ID;
    Subj_ID = ASubj_ID;
    Key_ID = AKey_ID;
    KeyCDS = AKeyCDS;
    CDS_ = ATrans;
    UNPReestr = AUNPReestr;
    FReestr = AReestr;
    // a viewer: the caller's mode does not reach it
    OrmelProperties().Mode = 1;
    OrmelProperties().SetReestr(AReestr);
    if (!CDS_)
        return false;
    // IsEvent() answers false from here until the end of the method, which tells the dataset rules
    // that the window is not ready while its data and columns are being replaced.
    FIsEvent = false;
    // Reopening would lose unsaved changes, so the user is asked first. With any answer but the
    // first button, the dataset stays as it is, with its present rows and its old condition, and
    // the rest of the window is still set up on it.
    bool reopen = true;
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_); c && c->Active() && c->ChangeCount() > 0)
        reopen
            = services::AskButtons(QStringLiteral("Набор данных имеет несохраненные изменения!\r\nПри продолжении операции все "
                                                  "изменения будут потеряны!\r\nПродолжить выполнение операции?"),
                  -6, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            == 1;
    if (reopen) {
        // Closed before its query text is replaced. When all the keys are zero the condition is
        // empty and the text goes back without an added Where. After opening, the cursor stands on
        // the last row.
        CDS_->Close();
        QString sql = services::GetDataSetSQLText(CDS_);
        const QString where
            = BuildWhere(ForKazna_ID, Obj_ID, Arenda_ID, Subj_ID, Key_ID, UNPReestr, ReestrOfWorkName("sAppartTable"));
        if (!where.isEmpty())
            sql = services::AddWhereToSQL(where, sql);
        services::SetDataSetSQL(CDS_, sql);
        CDS_->Open();
        CDS_->Last();
    }
    FDS->SetDataSet(CDS_);
    Grid->SetDataSet(CDS_);
    // The label depends on the register and is used twice, for the editor's caption and for the
    // title of the KBKCode column, so it has to be settled before the columns are declared.
    KBKLabel = services::GetKBKLabel(UNPReestr);
    if (KBKLabel.isEmpty())
        KBKLabel = QStringLiteral("КБК");
    KBKLbl->setText(KBKLabel);
    forms::ApplyListDecl({.StorageName = cxGrid->OrmelProperties().StorageName,
                             .Columns = {{"Dat", QStringLiteral("Дата"), 10}, {"DT_Code", QStringLiteral("Дебет (счет)"), 10},
                                 {"KT_Code", QStringLiteral("Кредит (счет)"), 10}, {"Summa", QStringLiteral("Сумма"), 12},
                                 {"KBKCode", KBKLabel + QStringLiteral("(Код)"), 20},
                                 {"UNPState", QStringLiteral("Состояние"), 14}, {"IsStorn", QStringLiteral("СТОРНО"), 6},
                                 {"DocInfo", QStringLiteral("Основание"), 24}, {"Name", QStringLiteral("Описание"), 30}}},
        *Grid, *CDS_);
    // the contract and subject panels only where the analytic records have them
    const bool arenda = KeyCDS && KeyCDS->FindField(QStringLiteral("Arenda_ID"));
    ArendaPanel->setVisible(arenda);
    SubjPanel->setVisible(KeyCDS && KeyCDS->FindField(QStringLiteral("Subj_ID")));
    FIsEvent = true;
    // Called outright so that the unbound controls match the current row even if attaching the
    // dataset reported no change.
    RefreshControls();
    return true;
}

void T_buhTransFrm::showEvent(QShowEvent* AEvent)
{
    TOrmelForm::showEvent(AEvent);
    if (services::HasServices() && services::CheckFirstUse(objectName() + QStringLiteral("_Open")))
        setWindowState(windowState() | Qt::WindowMaximized);
    else if (windowState() & Qt::WindowMinimized)
        setWindowState(windowState() & ~Qt::WindowMinimized);
}

void T_buhTransFrm::RefreshControls()
{
    // AddBtn stands for the whole layout: it is null until Build has made the widgets, and a call
    // that comes earlier has nothing to refresh.
    if (!AddBtn)
        return;
    // nothing is edited here
    for (ui::TOrmelDataEditor* e : {DatEdit, DatIspEdit, DTEdit, KTEdit, SummaEdit, KBKEdit, StateEdit, NameEdit, PrimEdit,
             SubjEdit, DogNumEdit, DogDatEdit})
        e->SetReadOnly(true);
    StornCB->setEnabled(false);
    // The check box has no field binding, so its state is taken from IsStorn on each refresh. A
    // value other than Y, in either case, leaves it unchecked.
    StornCB->setChecked(forms::TextOf(CDS_, "IsStorn").toUpper() == QLatin1String("Y"));
    for (QPushButton* b : {AddBtn, DelBtn, SaveBtn})
        b->setEnabled(false);
    ArendaBtn->setEnabled(forms::IntOf(CDS_, "Arenda_ID") != 0);
    // When the dataset has no DocInfo field the edit is left alone, so a text placed there through
    // SetValue survives the refresh.
    if (CDS_ && CDS_->Active() && CDS_->FindField(QStringLiteral("DocInfo")))
        DocInfoEdit->setText(CDS_->FieldByName(QStringLiteral("DocInfo")).AsString());
}

// The dataset rules address an editor by its name. DocInfoEdit is the one name served here; others
// are ignored, and a null or empty value clears the text.
void T_buhTransFrm::SetValue(const QString& AName, const Variant& AValue)
{
    if (AName == QLatin1String("DocInfoEdit") && DocInfoEdit)
        DocInfoEdit->setText(AValue.IsEmptyOrNull() ? QString() : AValue.AsString());
}

void T_buhTransFrm::RefreshBtnClick()
{
    if (!CDS_)
        return;
    // The question is asked only when changes are pending; any answer but the first button leaves
    // the journal untouched.
    if (auto* c = dynamic_cast<db::TClientDataSet*>(CDS_); c && c->Active() && c->ChangeCount() > 0
        && services::AskButtons(QStringLiteral("Журнал имеет несохраненные изменения!\r\nПри продолжении операции все изменения "
                                               "будут потеряны!\r\nПродолжить выполнение операции?"),
               -6, {QStringLiteral("Да"), QStringLiteral("Нет")}, 2)
            != 1)
        return;
    try {
        // The ID is read before closing, while the current row is still there. It is then used to
        // return to the same posting; 0, as in an empty journal, skips the search.
        const int id = forms::IntOf(CDS_, "ID");
        CDS_->Close();
        CDS_->Open();
        if (id != 0)
            CDS_->Locate(QStringLiteral("ID"), Variant(int32_t(id)));
    } catch (const std::exception& e) {
        // A failed reopening ends here as a warning, and the controls are refreshed afterwards in
        // either case.
        services::ShowWarning(QStringLiteral("Ошибка обновления данных\r\n\r\n") + QString::fromUtf8(e.what()));
    }
    RefreshControls();
}

// Opens the list of contracts for the current posting. The window's own register is used if its
// query kind is 5 or 8; otherwise the server is asked for the register of the posting's contract.
// If neither yields a register, the user gets a warning and no list opens.
void T_buhTransFrm::ArendaBtnClick()
{
    const int contract = forms::IntOf(CDS_, "Arenda_ID");
    int reestr = 0;
    const int kind = FReestr != 0 ? services::GetReestrQueryNameID(FReestr) : 0;
    if (kind == 5 || kind == 8)
        reestr = FReestr;
    else if (contract != 0)
        reestr = services::Services().AppServer().Call(QStringLiteral("GetReestrByObjectID"), int32_t(contract)).AsInteger();
    if (reestr == 0) {
        services::ShowWarning(
            QStringLiteral("Не удалось однозначно определить реестр договоров для данного финансового блока.\r\n"
                           "Выполните операцию из карточки соответствующего договора."));
        return;
    }
    services::TReestrMenuItem item;
    services::GetReestrItemByReestrID(reestr, QString(), item);
    const int key = forms::IntOf(KeyCDS, "ID");
    // With a contract the list opens at it without a condition. Without one it is narrowed to
    // contracts that have the current KeyCDS row as a subject of type 1, and the caption says so.
    const QString where = contract != 0
        ? QString()
        : QStringLiteral("Exists (Select ArSubj.id from ArSubj Where ArSubj.Key_ID=M.Main_ID And  "
                         "ArSubj.Subj_ID=")
            + QString::number(key) + QStringLiteral(" And ArSubj.SpSubjType_ID=1)");
    const QString caption = contract != 0 ? QString() : QStringLiteral("Субъектом является данное лицо");
    // The kind is taken again from the register finally chosen, which may have come from the
    // server: 8 has a list of its own, and other kinds share the second one.
    if (services::GetReestrQueryNameID(reestr) == 8)
        services::ShowLArSpis(&item, contract, false, where, caption);
    else
        services::ShowArSpis(&item, contract, false, where, caption);
}

} // namespace ormel::client::details
