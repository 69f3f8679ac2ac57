/*
 * Drives a MapInfo map docked inside a dialog by sending it MapBasic statements, expressions and
 * menu command numbers. Init starts the automation through the replaceable hooks, reads the ini
 * settings, docks the map into pnlMapper and has MIProOpen select the incoming objects; the
 * handlers that use oleMapInfo without a null check therefore need Init to have run. They share
 * the current MapInfo selection and ask for its state through SelectionInfo. Objects come in as
 * DataIN and go out as DataOut, which is read from two text files after the query program has run.
 */
#include "client/integrations/MapInfoWindow.h"

#include "client/forms/WindowRegistration.h"
#include "core/OrmelError.h"
#include "ui/Dialogs.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTextStream>
#include <QToolBar>
#include <QVBoxLayout>

namespace ormel::client::integrations {

// The window is opened through InitFromContract, which unpacks the variant list and passes it on
// to Init.
ORMEL_REGISTER_WINDOW(TMapInfoFrm, &TMapInfoFrm::InitFromContract);

namespace {

// These captions also hold the state of the two toggles: the handlers compare an item's text with
// the "On" constant to decide which way to switch. Setting another text on the item would send the
// next click down the wrong branch.
const QString kEditOn = QStringLiteral("Разрешить редактирование"), kEditOff = QStringLiteral("Запретить редактирование");
const QString kPodlOn = QStringLiteral("Включить подкладку"), kPodlOff = QStringLiteral("Выключить подкладку");

// Default set of hooks to the outside world. MapInfoSeams hands the set out by reference, so a
// single member can be replaced without touching the window's code.
TMapInfoSeams MakeSeams()
{
    TMapInfoSeams s;
    // Throws instead of returning null, so Init stops at the start step and adds this text to its
    // own message.
    s.Create = []() -> std::unique_ptr<IMapInfoAutomation> {
        throw EOrmelError(QStringLiteral("Объект автоматизации MapInfo.Application на этом компьютере недоступен."));
    };
    s.IsProcessRunning = [](const QString& AName) {
        // a process of that name among the running ones
        const QDir proc(QStringLiteral("/proc"));
        // Directories in /proc that belong to no process have no comm file, so the open fails and
        // they are passed over.
        for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
            // Linux keeps at most 15 characters of a process name in comm, so the wanted name is
            // tested for starting with what comm holds: "WebDev.WebServer.exe" is found through
            // "WebDev.WebServe". The trim takes off the line end that the kernel adds.
            if (comm.open(QIODevice::ReadOnly)
                && AName.startsWith(QString::fromUtf8(comm.readAll()).trimmed(), Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    s.ExchangeFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // applicationDirPath needs the application object, so the hooks must first be asked for after
    // that object has been created.
    s.SettingsFile = QCoreApplication::applicationDirPath() + QStringLiteral("/MIPROSetting.ini");
    return s;
}

// Gives the first line without its line end. A file that cannot be opened throws; an empty one
// gives an empty string, which the exchange parser reads as no items.
QString FirstLine(const QString& AFile)
{
    QFile f(AFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EOrmelError(QStringLiteral("Не удалось открыть файл ") + AFile);
    QTextStream in(&f);
    return in.readLine();
}

} // namespace

// The set is built on the first call and then shared by the whole process, so a replaced member
// stays in force for windows opened later.
TMapInfoSeams& MapInfoSeams()
{
    static TMapInfoSeams seams = MakeSeams();
    return seams;
}

// Starts from the defaults in TMapInfoSettings and overwrites them key by key, so a missing ini
// file still gives a complete set.
TMapInfoSettings ReadMapInfoSettings(const QString& AIniFile)
{
    TMapInfoSettings s;
    QSettings ini(AIniFile, QSettings::IniFormat);
    // The field's present value serves as the fallback for a missing key. A key that is there with
    // an empty value does empty the path, unlike the names read further down.
    auto path = [&ini](const char* AKey, QString& AField) {
        AField = ini.value(QStringLiteral("PAth/") + QLatin1String(AKey), AField).toString();
    };
    path("MBX_File_Main", s.FBasicMap);
    path("MBX_file", s.MBXFile);
    path("WOR_File", s.WORFile);
    path("MBX_Query", s.FQuery);
    path("Tab_Podl", s.FPodl);
    // an empty column or table name falls back to its default
    auto name = [&ini](const char* AKey, QString& AField) {
        const QString v = ini.value(QStringLiteral("Name/") + QLatin1String(AKey)).toString();
        if (!v.isEmpty())
            AField = v;
    };
    name("ID", s.MIID);
    name("S", s.MIS);
    name("Adres", s.MIAdres);
    name("KN", s.MIKN);
    name("Tname", s.MITName);
    return s;
}

// Doubling keeps a quote in the data from ending the literal early: the text A"B is sent as
// "A""B". Addresses, cadastral numbers and file paths are passed through here before they enter a
// statement.
QString MapBasicText(const QString& AText)
{
    return QLatin1Char('"') + QString(AText).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Worked example: the line =(12|34) has eight characters; with ACut 1 the middle part starts at
// index 2, is 8 - 2 - 1 = 5 long, and gives the items 12 and 34.
QStringList ParseMapInfoExchangeLine(const QString& ALine, int ACut)
{
    if (ALine.size() < 3)
        return {};
    const QString body = ALine.mid(2, ALine.size() - 2 - ACut);
    // Splitting an empty string would give one empty item, so an empty body is turned into an
    // empty list first. Empty items between bars are kept, because the caller matches the two
    // lists by position.
    return body.isEmpty() ? QStringList() : body.split(QLatin1Char('|'));
}

// The cadastral number line sets how many objects there are, and the IDs are then laid over them
// by position. Numbers a|b|c with IDs 1|2 give (1, a), (2, b) and an object c with an empty ID.
// The two lines end differently, hence the cut of 2 for one and 1 for the other.
TMapInfoObjArray MapInfoObjectsFromExchange(const QString& AKNLine, const QString& AIDLine)
{
    TMapInfoObjArray out;
    for (const QString& kn : ParseMapInfoExchangeLine(AKNLine, 2))
        out.push_back({QString(), kn});
    const QStringList ids = ParseMapInfoExchangeLine(AIDLine, 1);
    // Bounded by both lists: surplus IDs are dropped, and objects beyond the last ID keep the
    // empty one.
    for (int i = 0; i < ids.size() && i < int(out.size()); ++i)
        out[size_t(i)].first = ids[i];
    return out;
}

// Builds the menus, the toolbar and the two-part layout without touching MapInfo; the automation
// object does not exist until Init creates it.
TFormMIMain::TFormMIMain(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("FormMIMain"));
    setWindowTitle(QStringLiteral("Карта (MapInfo)"));
    auto* root = new QVBoxLayout(this);
    auto* MainMenu1 = new QMenuBar(this);
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    root->setMenuBar(MainMenu1);
    // each item keeps its component name: the plug-ins reach the window's controls by name
    auto item = [this](QMenu* AMenu, const char* AName, const QString& ACaption) {
        QAction* a = AMenu->addAction(ACaption);
        a->setObjectName(QString::fromLatin1(AName));
        return a;
    };
    // Ties an action to a MapInfo menu command number. The pointer is tested at the click and not
    // while connecting, since the menu is built before Init; until then a click does nothing.
    auto command = [this](QAction* AAction, int ANumber) {
        connect(AAction, &QAction::triggered, this, [this, ANumber] {
            if (oleMapInfo)
                oleMapInfo->RunMenuCommand(ANumber);
        });
        return AAction;
    };
    QMenu* file = MainMenu1->addMenu(QStringLiteral("Файл"));
    command(item(file, "MIbtnSave", QStringLiteral("Сохранить")), 105);
    // The caption names what the next click will do, so starting with kPodlOn means the underlay
    // is off. The editing item below follows the same rule.
    MIbtnPodkl = item(file, "MIbtnPodkl", kPodlOn);
    connect(MIbtnPodkl, &QAction::triggered, this, [this] { MIbtnPodklClick(); });
    MIbtnEditable = item(file, "MIbtnEditable", kEditOn);
    connect(MIbtnEditable, &QAction::triggered, this, [this] { MIbtnEditableClick(); });
    connect(item(file, "MIbtnExit", QStringLiteral("Выход")), &QAction::triggered, this, &QDialog::reject);
    QMenu* tools = MainMenu1->addMenu(QStringLiteral("Инструменты"));
    QAction* MIMenuBack = command(item(tools, "MIMenuBack", QStringLiteral("Отменить действие")), 201);
    MIMenuBack->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    QAction* MIMenuSelect = command(item(tools, "MIMenuSelect", QStringLiteral("Указатель")), 1701);
    QAction* MIMenuSelRect = command(item(tools, "MIMenuSelRect", QStringLiteral("Выделить группу объектов")), 1722);
    QAction* MIMenuPerem = command(item(tools, "MIMenuPerem", QStringLiteral("Перемещение")), 1702);
    QAction* MIMenuZoomIN = command(item(tools, "MIMenuZoomIN", QStringLiteral("Приблизить")), 1705);
    QAction* MIMenuZoomOut = command(item(tools, "MIMenuZoomOut", QStringLiteral("Отдалить")), 1706);
    QAction* MiMenuRemove = command(item(tools, "MiMenuRemove", QStringLiteral("Удалить")), 205);
    QAction* BtnInform = MainMenu1->addAction(QStringLiteral("Информация"));
    BtnInform->setObjectName(QStringLiteral("BtnInform"));
    connect(BtnInform, &QAction::triggered, this, [this] { BtnInformClick(); });
    MIbtnDraw = MainMenu1->addMenu(QStringLiteral("Отрисовка"));
    MIbtnDraw->setObjectName(QStringLiteral("MIbtnDraw"));
    command(item(MIbtnDraw, "MIbtnLine", QStringLiteral("Линия")), 1712);
    command(item(MIbtnDraw, "MIbtnPolyline", QStringLiteral("Полигон")), 1714);
    command(item(MIbtnDraw, "MIbtnKV", QStringLiteral("Прямоугольник")), 1717);
    // Drawing makes sense once the layer is editable, so the menu stays hidden until
    // MIbtnEditableClick shows it. It is hidden through its menuAction, which is the entry in the
    // menu bar; the QMenu itself is the popup.
    MIbtnDraw->menuAction()->setVisible(false);
    QMenu* MibtnOLV = MainMenu1->addMenu(QStringLiteral("ОЛВ"));
    MibtnOLV->setObjectName(QStringLiteral("MibtnOLV"));
    connect(item(MibtnOLV, "MIbtnOpeninOLV", QStringLiteral("Открыть в ОЛВ")), &QAction::triggered, this,
        [this] { MIbtnOpeninOLVClick(); });
    connect(item(MibtnOLV, "MIbtnPriv", QStringLiteral("Привязать ")), &QAction::triggered, this, [this] { MIbtnPrivClick(); });

    auto* ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    root->addWidget(ToolBar1);
    // the tool buttons press their menu items; the drawing ones run their commands themselves
    auto button = [this, ToolBar1](const char* AName, const QString& AHint, QAction* AItem) {
        QAction* b = ToolBar1->addAction(AItem->text());
        b->setObjectName(QString::fromLatin1(AName));
        b->setToolTip(AHint);
        // Triggering the menu item runs its own handler, so the command number is kept in one
        // place for both.
        connect(b, &QAction::triggered, AItem, &QAction::trigger);
        return b;
    };
    button("TlBtnSelect", MIMenuSelect->text(), MIMenuSelect);
    button("TlBtnPerem", MIMenuPerem->text(), MIMenuPerem);
    button("TlBtnSelrect", QStringLiteral("Выделить группу объектов"), MIMenuSelRect);
    button("TlBtnZoomIn", MIMenuZoomIN->text(), MIMenuZoomIN);
    button("TlBtnZoomOut", MIMenuZoomOut->text(), MIMenuZoomOut);
    button("TlBtnDel", MiMenuRemove->text(), MiMenuRemove);
    // Makes a toolbar twin of a drawing menu item with the same command number. The twins start
    // hidden and are shown and hidden together with the MIbtnDraw menu.
    auto draw = [&](const char* AName, const QString& ACaption, int ANumber) {
        QAction* b = command(ToolBar1->addAction(ACaption), ANumber);
        b->setObjectName(QString::fromLatin1(AName));
        b->setVisible(false);
        return b;
    };
    MITlLine = draw("MITlLine", QStringLiteral("Линия"), 1712);
    MIPolLine = draw("MIPolLine", QStringLiteral("Полигон"), 1714);
    MITlKv = draw("MITlKv", QStringLiteral("Прямоугольник"), 1717);
    edtSearchAdr = new QLineEdit(this);
    edtSearchAdr->setObjectName(QStringLiteral("edtSearchAdr"));
    auto* BtnSearchAdr = new QPushButton(QStringLiteral("Поиск по адресу"), this);
    BtnSearchAdr->setObjectName(QStringLiteral("BtnSearchAdr"));
    ToolBar1->addWidget(edtSearchAdr);
    ToolBar1->addWidget(BtnSearchAdr);
    connect(BtnSearchAdr, &QPushButton::clicked, this, [this] { BtnSearchAdrClick(); });
    connect(edtSearchAdr, &QLineEdit::returnPressed, this, [this] { BtnSearchAdrClick(); });
    pnlMapper = new QWidget(this);
    pnlMapper->setObjectName(QStringLiteral("pnlMapper"));
    // The panel gets a window handle of its own, because Init passes that handle to MapInfo as the
    // parent of the map window.
    pnlMapper->setAttribute(Qt::WA_NativeWindow);
    // The stretch of 1 gives the map the spare height; the browser panel added later under it has
    // a fixed height.
    root->addWidget(pnlMapper, 1);
    resize(900, 640);
    Loaded();
}

// An exception leaving a destructor would end the program, so a failing Close All is swallowed.
// The automation object is released after this body and before the base class deletes the child
// widgets, so the panels that host MapInfo's windows outlive it.
TFormMIMain::~TFormMIMain()
{
    if (oleMapInfo) {
        try {
            oleMapInfo->Do(QStringLiteral("Close All"));
        } catch (const std::exception&) {
        }
    }
}

// Turns the variant list into pairs of ID and cadastral number. A value that is not an array gives
// no objects, and a pair that is too short is filled up with empty strings. The result is true on
// return; failures leave as exceptions from Init.
bool TFormMIMain::InitFromContract(const Variant& AObjects, const QString& AObjAdr, double AObjS)
{
    TMapInfoObjArray objects;
    if (AObjects.Type() == VarType::Array)
        for (const Variant& o : AObjects.AsArray()) {
            const VariantArray& pair = o.AsArray();
            objects.push_back(
                {pair.size() > 0 ? pair[0].AsString() : QString(), pair.size() > 1 ? pair[1].AsString() : QString()});
        }
    Init(objects, AObjAdr, AObjS);
    return true;
}

// The order matters: MapInfo must know its parent window before the map opens, the objects table
// must be open before the map is made from it, and the selection comes last. An error in the start
// or docking steps reaches the caller once the cursor is restored.
void TFormMIMain::Init(const TMapInfoObjArray& ADataIN, const QString& AObjAdr, double AObjS)
{
    DataIN = ADataIN;
    // Clears the remembered selection, so that the BtnInformClick at the end compares against an
    // empty name and not against one from an earlier call.
    MITempSel.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // The inner block covers the start alone, so the hint that MapInfo may not be installed is
        // not put on errors from later statements.
        try {
            oleMapInfo = MapInfoSeams().Create();
        } catch (const std::exception& e) {
            throw EOrmelError(
                QStringLiteral("Не удалось запустить приложение MapInfo!\r\nВозможно приложение не установлено.\r\n")
                + QString::fromUtf8(e.what()));
        }
        Settings = ReadMapInfoSettings(MapInfoSeams().SettingsFile);
        // The handle is kept as decimal text for use in statements; BtnInformClick sends it again
        // after it has pointed MapInfo at another panel.
        sWinHand = QString::number(quintptr(pnlMapper->winId()));
        // Applies to the window MapInfo opens next, so it has to come before the statement that
        // creates the map.
        oleMapInfo->Do(QStringLiteral("Set Next Document Parent ") + sWinHand + QStringLiteral(" Style 1"));
        oleMapInfo->Do(QStringLiteral("Set Application Window ") + sWinHand);
        oleMapInfo->Do(QStringLiteral("Open table ") + MapBasicText(Settings.WORFile));
        oleMapInfo->Do(QStringLiteral("MAp From ") + Settings.MITName);
        oleMapInfo->Do(QStringLiteral("Run Application ") + MapBasicText(Settings.MBXFile));
        OLVAdrMI = AObjAdr;
        OLVSqMI = QLocale().toString(AObjS);
        MIProOpen();
    } catch (...) {
        // Override cursors form a stack for the whole application; without this the wait cursor
        // would remain after a failed start.
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // Runs after the cursor is back to normal, since it can show a message box.
    BtnInformClick();
}

// Zooms the map and selects the incoming objects. The terms are joined by "or", so an object is
// found by its ID or by its cadastral number: the pair 15 and 77:01 becomes KOD = "15" or KN =
// "77:01" with the default column names.
void TFormMIMain::MIProOpen()
{
    try {
        oleMapInfo->Do(QStringLiteral("Set Window WindowID(1) max Set Map Zoom 10"));
        // With no objects the where clause would be empty, so the selection is skipped; the
        // FBasicMap program below is run either way.
        if (!DataIN.empty()) {
            QStringList terms;
            for (const auto& [id, kn] : DataIN) {
                // An object without an ID is looked up as -14, which keeps the comparison
                // complete; its cadastral number, if present, is then added as a second way to
                // find it.
                const QString key = id.isEmpty() ? QStringLiteral("-14") : id;
                QString term = Settings.MIID + QStringLiteral(" = ") + MapBasicText(key);
                if (!kn.isEmpty())
                    term += QStringLiteral(" or ") + Settings.MIKN + QStringLiteral(" = ") + MapBasicText(kn);
                terms << term;
            }
            oleMapInfo->Do(QStringLiteral("Select * from ") + Settings.MITName + QStringLiteral(" where ")
                + terms.join(QStringLiteral(" or ")) + QStringLiteral(" into Selection"));
        }
        oleMapInfo->Do(QStringLiteral("Run Application ") + MapBasicText(Settings.FBasicMap));
    } catch (const std::exception&) {
        // the selection is a help only; the map stays usable without it
    }
}

// Shows the selected rows as a table under the map. Rebuilding the panel is costly and visible, so
// it is done just when the selection's name differs from the one remembered in MITempSel.
void TFormMIMain::BtnInformClick()
{
    if (!oleMapInfo)
        return;
    const QString table = oleMapInfo->Eval(QStringLiteral("SelectionInfo(2)"));
    if (table == MITempSel)
        return;
    MITempSel = table;
    // The old panel goes before the check for an empty selection, so deselecting also takes the
    // table away. The pointer must be cleared, because MIbtnOpeninOLVClick tests it.
    delete Panel;
    Panel = nullptr;
    // A result of "0" is treated as nothing selected throughout this window.
    if (oleMapInfo->Eval(QStringLiteral("SelectionInfo(3)")) == QLatin1String("0"))
        return;
    try {
        Panel = new QWidget(this);
        Panel->setAttribute(Qt::WA_NativeWindow);
        // The height is 100 pixels at 96 dpi and grows with the screen's scale: at 144 dpi it is
        // 100 * 144 / 96 = 150.
        Panel->setFixedHeight(100 * logicalDpiY() / 96);
        layout()->addWidget(Panel);
        // Keeps the rows aside under a fixed name, from which the selection is made again once the
        // browser window is open.
        oleMapInfo->Do(QStringLiteral("select * from Selection into tempSelection"));
        // Points MapInfo at the new panel so the Browse window opens there; afterwards the parent
        // is set back to pnlMapper for the map windows that follow.
        oleMapInfo->Do(
            QStringLiteral("Set Next Document Parent ") + QString::number(quintptr(Panel->winId())) + QStringLiteral(" Style 1"));
        // In the list a column name is followed by its quoted heading, so the ini file's column
        // names stay out of the user's sight.
        oleMapInfo->Do(QStringLiteral("Browse ") + Settings.MIID + QLatin1Char(' ') + MapBasicText(QStringLiteral("Код объекта"))
            + QStringLiteral(", ") + Settings.MIS + QLatin1Char(' ') + MapBasicText(QStringLiteral("Площадь"))
            + QStringLiteral(", ") + Settings.MIAdres + QLatin1Char(' ') + MapBasicText(QStringLiteral("Адрес"))
            + QStringLiteral(", ") + Settings.MIKN + QLatin1Char(' ') + MapBasicText(QStringLiteral("Кадастровый номер"))
            + QStringLiteral(" from SelectionInfo(2)"));
        oleMapInfo->Do(QStringLiteral("select * from tempSelection into Selection"));
        oleMapInfo->Do(QStringLiteral("Set Next Document Parent ") + sWinHand + QStringLiteral(" Style 1"));
        oleMapInfo->Do(QStringLiteral("MAp From ") + Settings.MITName);
    } catch (const std::exception&) {
        ui::ShowPlainMessage(QStringLiteral("Выберите объект!"));
    }
}

// The address column is converted to lower, proper and upper case, and the typed text is matched
// as it stands against each form. For the address "ул. Мира" the inputs "мира", "Мира" and "МИРА"
// all match. The percent signs let the text stand anywhere in the address.
void TFormMIMain::BtnSearchAdrClick()
{
    const QString text = edtSearchAdr->text();
    if (text.isEmpty() || !oleMapInfo)
        return;
    const QString pattern = MapBasicText(QStringLiteral("%") + text + QStringLiteral("%"));
    QStringList likes;
    for (const char* f : {"LCase$", "Proper$", "Ucase$"})
        likes << QString::fromLatin1(f) + QLatin1Char('(') + Settings.MIAdres + QStringLiteral(") like ") + pattern;
    oleMapInfo->Do(QStringLiteral("Select * from ") + Settings.MITName + QStringLiteral(" where ")
        + likes.join(QStringLiteral(" or ")) + QStringLiteral(" into Selection"));
    if (oleMapInfo->Eval(QStringLiteral("SelectionInfo(3)")) != QLatin1String("0")) {
        // The found rows are parked in AdresSelection while the FBasicMap program runs, then made
        // the selection again, and the helper table is closed in the same statement.
        oleMapInfo->Do(QStringLiteral("Select * from Selection into AdresSelection"));
        oleMapInfo->Do(QStringLiteral("Run Application ") + MapBasicText(Settings.FBasicMap));
        oleMapInfo->Do(QStringLiteral("Select * from AdresSelection into Selection Close table AdresSelection"));
        BtnInformClick();
    }
}

// Switches editing of layer 1 and, with it, the drawing tools in both the menu and the toolbar.
// The item's caption decides the direction.
void TFormMIMain::MIbtnEditableClick()
{
    try {
        if (MIbtnEditable->text() != kEditOn) {
            MIbtnEditable->setText(kEditOn);
            oleMapInfo->Do(QStringLiteral("Set Map Layer 1 Editable Off"));
            for (QAction* a : {MITlLine, MIPolLine, MITlKv})
                a->setVisible(false);
            MIbtnDraw->menuAction()->setVisible(false);
            // Goes back to the pointer, the same command as the pointer menu item, so that a
            // drawing tool is not left active on a locked layer.
            oleMapInfo->RunMenuCommand(1701);
        } else {
            MIbtnEditable->setText(kEditOff);
            oleMapInfo->Do(QStringLiteral("Set Map Layer 1 Editable On"));
            for (QAction* a : {MITlLine, MIPolLine, MITlKv})
                a->setVisible(true);
            MIbtnDraw->menuAction()->setVisible(true);
        }
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QStringLiteral("Ошибка изменения настроек карты!\r\n") + QString::fromUtf8(e.what()));
    }
}

// Adds or removes the background layer. The server process is checked when switching on, not when
// switching off, so the layer can be taken away after the server has stopped.
void TFormMIMain::MIbtnPodklClick()
{
    try {
        if (MIbtnPodkl->text() != kPodlOn) {
            MIbtnPodkl->setText(kPodlOn);
            // The layer is taken off the map before the table under it is closed.
            oleMapInfo->Do(QStringLiteral("Remove Map Layer ") + MapBasicText(QStringLiteral("Podl")));
            oleMapInfo->Do(QStringLiteral("Close table Podl"));
            oleMapInfo->Do(QStringLiteral("Set map LAyer 1 Translucency 0"));
        } else if (MapInfoSeams().IsProcessRunning(QStringLiteral("WebDev.WebServer.exe"))) {
            MIbtnPodkl->setText(kPodlOff);
            // Opening the table under the fixed alias Podl lets the other branch name the layer
            // and table whatever file the settings point to.
            oleMapInfo->Do(QStringLiteral("Open table ") + MapBasicText(Settings.FPodl) + QStringLiteral(" as Podl"));
            oleMapInfo->Do(QStringLiteral("Add Map Auto Layer Podl"));
            // Layer 1 is made partly see-through so the background shows beneath it; switching off
            // sets the value back to 0.
            oleMapInfo->Do(QStringLiteral("Set map LAyer 1 Translucency 70"));
        } else {
            ui::ShowWarningMsg(QStringLiteral("Не запущен сервер карты подкладки! Запустите сервер и повторите попытку!"));
        }
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QStringLiteral("Не удается установить связь с удаленым сервером!\r\n") + QString::fromUtf8(e.what()));
    }
}

// Returns the selected objects to the caller: the query program runs, its results are read from
// two files in the exchange folder, and the dialog closes as accepted with DataOut filled. A
// failed statement or an unreadable file keeps the window open.
void TFormMIMain::MIbtnOpeninOLVClick()
{
    try {
        if (oleMapInfo->Eval(QStringLiteral("SelectionInfo(3)")) == QLatin1String("0")) {
            ui::ShowPlainMessage(QStringLiteral("Выберите объект!"));
            return;
        }
        // The tempSelection table was made along with the panel, so the two are dropped together.
        if (Panel) {
            delete Panel;
            Panel = nullptr;
            oleMapInfo->Do(QStringLiteral("Close table tempSelection"));
        }
        oleMapInfo->Do(QStringLiteral("Run Application ") + MapBasicText(Settings.FQuery));
        const QDir folder(MapInfoSeams().ExchangeFolder);
        const QString knFile = folder.filePath(QStringLiteral("MapInfoToOLVKN.txt")),
                      idFile = folder.filePath(QStringLiteral("MapInfoToOLVID.txt"));
        const QString kn = FirstLine(knFile), id = FirstLine(idFile);
        oleMapInfo->Do(QStringLiteral("Rollback Table Full"));
        oleMapInfo->Do(QStringLiteral("Select * from OldZapr  into Selection"));
        // An error while splitting the lines is reported here by itself, so the files are still
        // removed and the window still closes.
        try {
            DataOut = MapInfoObjectsFromExchange(kn, id);
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QStringLiteral("Что то не то!\r\n") + QString::fromUtf8(e.what()));
        }
        // Removed after reading, so that a later run which writes nothing fails at opening the
        // file instead of returning these objects again.
        QFile::remove(knFile);
        QFile::remove(idFile);
        accept();
    } catch (const std::exception&) {
        ui::ShowPlainMessage(QStringLiteral("Выберите объект!"));
    }
}

// Writes the caller's object, its ID, area, address and cadastral number, into the selected map
// rows. The panel is refreshed first so the user sees which rows are meant.
void TFormMIMain::MIbtnPrivClick()
{
    try {
        BtnInformClick();
        if (oleMapInfo->Eval(QStringLiteral("SelectionInfo(3)")) == QLatin1String("0"))
            return;
        // The same values go into the whole selection, so exactly one incoming object is required;
        // none is refused as well.
        if (DataIN.size() != 1) {
            ui::ShowWarningMsg(QStringLiteral("Привязать можно только один объект!"));
            return;
        }
        const auto& [id, kn] = DataIN.front();
        if (id != QLatin1String("-14") && !kn.isEmpty())
            oleMapInfo->Do(QStringLiteral("Update zapr Set ") + Settings.MIID + QStringLiteral("=0"));
        // ID and area enter the statement without quotes, so an empty one must become 0 or the
        // assignment would have no right side. The address and the number are quoted and may be
        // empty.
        const QString key = id.isEmpty() ? QStringLiteral("0") : id;
        const QString area = OLVSqMI.isEmpty() ? QStringLiteral("0") : OLVSqMI;
        oleMapInfo->Do(QStringLiteral("Update Selection Set ") + Settings.MIID + QStringLiteral(" = ") + key
            + QStringLiteral(", ") + Settings.MIS + QStringLiteral(" = ") + area + QStringLiteral(", ") + Settings.MIAdres
            + QStringLiteral(" = ") + MapBasicText(OLVAdrMI) + QStringLiteral(", ") + Settings.MIKN + QStringLiteral(" = ")
            + MapBasicText(kn));
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QStringLiteral("Ошибка присвоения!\r\n") + QString::fromUtf8(e.what()));
    }
}

} // namespace ormel::client::integrations
