/*
 * Shows two windows about mass operations: a message with an embedded list of the objects a
 * condition selects, and a journal of past runs. The message builds both of its button panels at
 * once, and Init shows one of them and places the list inside. The journal's constructor builds
 * the editors and grid over a data source that is still empty; Init attaches the dataset,
 * refreshes it and chooses between two uses. In choose mode the current run goes into the shared
 * SprChoice record, otherwise its objects can be loaded into the main window's mass-operation
 * list.
 */
#include "client/details/records/MassOperJournalForms.h"

#include "client/forms/FieldValues.h"
#include "client/forms/FormDecl.h"
#include "client/forms/ListDecl.h"
#include "client/forms/WindowRegistration.h"
#include "client/foundation/OrmelClientDataSet.h"
#include "client/services/core/CheckSupport.h"
#include "client/services/core/Services.h"
#include "client/services/core/SqlText.h"
#include "client/services/data/DataSetOpen.h"
#include "client/services/data/WorkingCopies.h"
#include "client/services/exports/ReportsWindow.h"
#include "client/services/openers/GridHelpers.h"
#include "client/services/openers/MassOperWindow.h"
#include "client/services/openers/SprOpeners.h"
#include "client/services/rights/Registers.h"
#include "db/DataSet.h"
#include "db/DataSource.h"
#include "ui/DataEditor.h"
#include "ui/OrmelGrid.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ormel::client::details {

ORMEL_REGISTER_WINDOW(TMessageDlgWithObjListFrm, &TMessageDlgWithObjListFrm::Init);
ORMEL_REGISTER_WINDOW(TProtocolMassOperFrm, &TProtocolMassOperFrm::Init);

using namespace forms;

TMessageDlgWithObjListFrm::TMessageDlgWithObjListFrm(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("MessageDlgWithObjListFrm"));
    setWindowTitle(QStringLiteral("Внимание!!!"));
    // The flags are listed in full and have no close-button hint, so the title bar is not asked to
    // offer a way out besides the answer buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint | Qt::WindowTitleHint);
    setMinimumSize(640, 420);
    auto* layout = new QVBoxLayout(this);
    MessageText = new QLabel(this);
    MessageText->setObjectName(QStringLiteral("MessageText"));
    MessageText->setWordWrap(true);
    layout->addWidget(MessageText);
    // An empty holder that takes all the spare height; Init puts the object list into its layout.
    GDFormDisplay = new QWidget(this);
    GDFormDisplay->setObjectName(QStringLiteral("GDFormDisplay"));
    auto* display = new QVBoxLayout(GDFormDisplay);
    display->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(GDFormDisplay, 1);
    QuestionPanel = new QWidget(this);
    auto* q = new QHBoxLayout(QuestionPanel);
    q->addStretch(1);
    YesBtn = new QPushButton(QStringLiteral("Да"), QuestionPanel);
    NoBtn = new QPushButton(QStringLiteral("Нет"), QuestionPanel);
    q->addWidget(YesBtn);
    q->addWidget(NoBtn);
    NoticePanel = new QWidget(this);
    auto* n = new QHBoxLayout(NoticePanel);
    n->addStretch(1);
    OkBtn = new QPushButton(QStringLiteral("Ок"), NoticePanel);
    n->addWidget(OkBtn);
    layout->addWidget(QuestionPanel);
    layout->addWidget(NoticePanel);
    // The modal result is the pressed button's code: 6 for yes, 7 for no, 1 for the notice's
    // button. Callers have to compare with these constants, since "no" is also nonzero.
    connect(YesBtn, &QPushButton::clicked, this, [this] { done(kMsgYes); });
    connect(NoBtn, &QPushButton::clicked, this, [this] { done(kMsgNo); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { done(kMsgOk); });
}

// The list is detached in the destructor's body because ObjectListFrm is destroyed after it, and
// the Qt base, which deletes its remaining children, later still.
TMessageDlgWithObjListFrm::~TMessageDlgWithObjListFrm()
{
    // the embedded list is the window's child: it goes with its own owner, not with the panel
    if (ObjectListFrm && ObjectListFrm->Widget())
        ObjectListFrm->Widget()->setParent(nullptr);
}

bool TMessageDlgWithObjListFrm::Init(
    QString MsgText, QString WhereSQL, bool IsDialog, QString Col1Caption, QString Col2Caption, QString Col3Caption, bool WithAdr)
{
    MessageText->setText(MsgText);
    QuestionPanel->setVisible(IsDialog);
    NoticePanel->setVisible(!IsDialog);
    // "Нет" answers a question that is only confirmed
    (IsDialog ? NoBtn : OkBtn)->setDefault(true);
    (IsDialog ? NoBtn : OkBtn)->setFocus();
    const QString cls = QStringLiteral("TAllReestrSpisFrm");
    ObjectListFrm = services::CreateServiceWindow(cls);
    // The condition and the address switch travel to the list as named properties. On failure Init
    // returns false with the text and buttons already set but no list placed in the window.
    if (!services::InitServiceWindow(
            *ObjectListFrm, cls, QString(), {{"Caption", QString()}, {"WhereSQL", WhereSQL}, {"WithAddress", WithAdr}}))
        return false;
    // The list comes as a window of its own and is turned into a plain child here. Qt hides a
    // widget when its parent or window flags change, so show() has to come last.
    if (QWidget* list = ObjectListFrm->Widget()) {
        list->setParent(GDFormDisplay);
        list->setWindowFlags(Qt::Widget);
        GDFormDisplay->layout()->addWidget(list);
        list->show();
    }
    if (db::TDataSet* rows = ObjectList()) {
        // A caption is applied only if its field exists and the text is not empty: with
        // Col2Caption empty, the Reestr column keeps the list's own heading while ID and Name can
        // still be renamed.
        const std::pair<const char*, QString> captions[] = {{"ID", Col1Caption}, {"Reestr", Col2Caption}, {"Name", Col3Caption}};
        for (const auto& [field, caption] : captions)
            if (db::TField* f = rows->FindField(QString::fromLatin1(field)); f && !caption.isEmpty())
                f->SetDisplayLabel(caption);
    }
    return true;
}

// The rows are reached through the grid view found among the list's child widgets. The result is
// null before Init has created the list, or when it has no such view, so callers must test it.
db::TDataSet* TMessageDlgWithObjListFrm::ObjectList() const
{
    QWidget* list = ObjectListFrm ? ObjectListFrm->Widget() : nullptr;
    auto* view = list ? list->findChild<ui::TOrmelGridDBTableView*>() : nullptr;
    return view ? view->DataSet() : nullptr;
}

// ---------------------------------------------------------------------------------------------------------------------

namespace {

// One static declaration serves every journal window. The constructor takes the storage name from
// it for the grid, and Init applies the columns once a dataset is open.
const TListDecl& JournalDecl()
{
    static const TListDecl d {.StorageName = QStringLiteral("Журнал массовых операций"),
        .Columns = {{"ID", QStringLiteral("Код"), 8}, {"DatOper", QStringLiteral("Дата операции"), 16},
            {"OperName", QStringLiteral("Операция"), 40}, {"UserName", QStringLiteral("Пользователь"), 20},
            {"RepObj", QStringLiteral("Тип протокола"), 20}}};
    return d;
}

} // namespace

TProtocolMassOperFrm::TProtocolMassOperFrm(QWidget* AParent)
    : TOrmelForm(AParent)
    , FDS(std::make_unique<db::TDataSource>())
{
    using Self = TProtocolMassOperFrm;
    setObjectName(QStringLiteral("ProtocolMassOperFrm"));
    setWindowTitle(QStringLiteral("Журнал (протоколы) массовых операций"));
    OrmelProperties().FormStorageFileName = QStringLiteral("Журнал_массовых_операций");
    setMinimumSize(760, 480);
    const TNode layout = Panel(TLayout::Vertical,
        {
            Panel(TLayout::Form,
                {
                    Field(ORMEL_MEMBER(UserEdit), "UserName", QStringLiteral("Пользователь")).ReadOnly(),
                    Field(ORMEL_MEMBER(DatOperEdit), "DatOper", QStringLiteral("Дата операции"))
                        .OfKind(ui::TValueKind::vkDateTime)
                        .ReadOnly(),
                    Field(ORMEL_MEMBER(OperEdit), "OperName", QStringLiteral("Операция")).ReadOnly(),
                    Field(ORMEL_MEMBER(RepObjEdit), "RepObj", QStringLiteral("Тип протокола")).ReadOnly(),
                }),
            Custom(ORMEL_MEMBER(Grid)).WithStretch(1),
            Panel(TLayout::Horizontal,
                {
                    Button(ORMEL_MEMBER(PrintBtn), QStringLiteral("Печать протокола")),
                    Button(ORMEL_MEMBER(MassOperBtn), QStringLiteral("Выбрать объекты для массовой операции"))
                        .WithHint(QStringLiteral("Массовые операции")),
                    Stretch(),
                    Button(ORMEL_MEMBER(ChooseBtn), QStringLiteral("Выбрать  ")),
                    Button(ORMEL_MEMBER(CloseBtn), QStringLiteral("Закрыть")),
                }),
        });
    // Build creates the controls named in the layout and binds the fields to FDS, so nothing above
    // this line may use them. FDS has no dataset yet; Init supplies it.
    Build(*this, layout, this, FDS.get());
    for (ui::TOrmelDataEditor* e : {UserEdit, DatOperEdit, OperEdit, RepObjEdit})
        e->SetReadOnly(true);
    View = Grid->ActiveView();
    Grid->OrmelProperties().StorageName = JournalDecl().StorageName;
    View->setSelectionBehavior(QAbstractItemView::SelectRows);
    View->setSelectionMode(QAbstractItemView::SingleSelection);
    View->setEditTriggers(QAbstractItemView::NoEditTriggers);
    services::SetupGridView(*View);
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
    connect(ChooseBtn, &QPushButton::clicked, this, [this] { ChooseBtnClick(); });
    // The window closes only when the objects were added. Exceptions are caught here because Qt
    // does not support letting them leave a slot; the text is shown and the journal stays open for
    // another try.
    connect(MassOperBtn, &QPushButton::clicked, this, [this] {
        try {
            if (AddObjectsToMassOper())
                close();
        } catch (const std::exception& e) {
            services::ShowError(QString::fromUtf8(e.what()));
        }
    });
    connect(PrintBtn, &QPushButton::clicked, this, [this] { PrintBtnClick(); });
    // A double click counts as a choice only in choose mode with rows present; when the journal is
    // merely viewed it does nothing.
    connect(View, &QAbstractItemView::doubleClicked, this, [this] {
        if (ChooseBtn->isVisible() && ChooseBtn->isEnabled())
            ChooseBtnClick();
    });
}

TProtocolMassOperFrm::~TProtocolMassOperFrm() = default;

// The register, operator, condition and filter arguments are accepted but unnamed here, so they
// have no effect on the rows shown.
bool TProtocolMassOperFrm::Init(QString Caption, int, int InitID, int, QString, QString, bool ForChoose, db::TDataSet* DataSet)
{
    if (!Caption.isEmpty())
        setWindowTitle(Caption);
    // Without a dataset from the caller the journal works on the data module's shared MassOperCDS,
    // so moving through the grid moves that dataset's current row too.
    CDS = DataSet ? DataSet : &services::Services().DataSets().ClientDataSet(QStringLiteral("MassOperCDS"));
    FDS->SetDataSet(CDS);
    ChooseBtn->setVisible(ForChoose);
    MassOperBtn->setVisible(!ForChoose);
    {
        // The inner block ends the hourglass as soon as the refresh is over.
        services::THourGlass hg;
        services::RefreshDataSet(CDS, false, 0, false, 0);
    }
    // Columns need an active dataset and are set up once per window; a later Init leaves them as
    // they are. If the refresh did not open the data, the next Init tries again.
    if (!FColumnsApplied && CDS->Active()) {
        FColumnsApplied = true;
        ApplyListDecl(JournalDecl(), *View, *CDS);
        View->Loaded();
    }
    // InitID 0 means no particular run is wanted. Positioning comes after the refresh, which could
    // otherwise move the current row.
    if (InitID != 0)
        services::LocateByIDPaged(CDS, InitID, -1);
    const bool any = CDS->Active() && !CDS->IsEmpty();
    ChooseBtn->setEnabled(any);
    MassOperBtn->setEnabled(any);
    return true;
}

void TProtocolMassOperFrm::ChooseBtnClick()
{
    if (!ChooseBtn->isEnabled() || !CDS->Active() || CDS->IsEmpty())
        return;
    // The shared record is cleared before it is filled, so nothing from an earlier choice remains,
    // and Choose is raised last, over a complete record. The opener reads it after the window
    // closes.
    services::ClearSprCommonRecord(services::SprChoice());
    services::FillSprCommonRecord(CDS, services::SprChoice());
    services::SprChoice().Choose = true;
    close();
}

bool TProtocolMassOperFrm::AddObjectsToMassOper()
{
    if (!MassOperBtn->isEnabled() || !CDS->Active() || CDS->IsEmpty())
        return false;
    // Both steps may be empty: the main window may not have set the function, or the function may
    // return no list.
    IMassOperWindow* list = MainMassOperList() ? MainMassOperList()() : nullptr;
    if (!list)
        return false;
    services::THourGlass hg;
    auto objects = std::make_unique<TOrmelClientDataSet>();
    // The condition is added to a private copy, so the shared MassOperProtocolCDS keeps its own
    // query text.
    if (!services::CloneClientDataSet(
            0, &services::Services().DataSets().ClientDataSet(QStringLiteral("MassOperProtocolCDS")), objects.get(), true, false))
        return false;
    QString sql = services::GetDataSetSQLText(objects.get());
    // the run's key is a number of the journal's own row
    sql = services::AddWhereToSQL(QStringLiteral("p.MassOper_ID = ") + QString::number(forms::IntOf(CDS, "ID")), sql);
    services::SetDataSetSQL(objects.get(), sql);
    objects->Open();
    // The question appears only if the list already holds objects; refusing it adds the run's
    // objects to the present ones. The rows are opened before this point, so an error in Open
    // leaves the list untouched.
    if (list->ObjCount() > 0 && services::AskYesNo(QStringLiteral("Очистить текущий список объектов?"), -6, false))
        list->ClearObjects();
    list->AddAllObj(*objects, QStringLiteral("ID"));
    services::FreeCDS(objects);
    // A run without objects also ends here with true, and the journal closes.
    return true;
}

void TProtocolMassOperFrm::PrintBtnClick()
{
    // The reports window gets the journal's dataset and its key field; with no rows the button
    // does nothing.
    if (CDS && CDS->Active() && !CDS->IsEmpty())
        services::OpenReportsWindow(false, 0, CDS, QStringLiteral("ID"), false, false, false, false);
}

} // namespace ormel::client::details
