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

ORMEL_REGISTER_WINDOW(TMapInfoFrm, &TMapInfoFrm::InitFromContract);

namespace {

const QString kEditOn = QStringLiteral("Разрешить редактирование"), kEditOff = QStringLiteral("Запретить редактирование");
const QString kPodlOn = QStringLiteral("Включить подкладку"), kPodlOff = QStringLiteral("Выключить подкладку");

TMapInfoSeams MakeSeams()
{
    TMapInfoSeams s;
    s.Create = []() -> std::unique_ptr<IMapInfoAutomation> {
        throw EOrmelError(QStringLiteral("Объект автоматизации MapInfo.Application на этом компьютере недоступен."));
    };
    s.IsProcessRunning = [](const QString& AName) {
        // a process of that name among the running ones
        const QDir proc(QStringLiteral("/proc"));
        for (const QString& pid : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(proc.filePath(pid + QStringLiteral("/comm")));
            if (comm.open(QIODevice::ReadOnly)
                && AName.startsWith(QString::fromUtf8(comm.readAll()).trimmed(), Qt::CaseInsensitive))
                return true;
        }
        return false;
    };
    s.ExchangeFolder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    s.SettingsFile = QCoreApplication::applicationDirPath() + QStringLiteral("/MIPROSetting.ini");
    return s;
}

QString FirstLine(const QString& AFile)
{
    QFile f(AFile);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EOrmelError(QStringLiteral("Не удалось открыть файл ") + AFile);
    QTextStream in(&f);
    return in.readLine();
}

} // namespace

TMapInfoSeams& MapInfoSeams()
{
    static TMapInfoSeams seams = MakeSeams();
    return seams;
}

TMapInfoSettings ReadMapInfoSettings(const QString& AIniFile)
{
    TMapInfoSettings s;
    QSettings ini(AIniFile, QSettings::IniFormat);
    auto path = [&ini](const char* AKey, QString& AField) {
        AField = ini.value(QStringLiteral("PAth/") + QLatin1String(AKey), AField).toString();
    };
    path("MBX_File_Main", s.BasicMap);
    path("MBX_file", s.StartProgram);
    path("WOR_File", s.Table);
    path("MBX_Query", s.Query);
    path("Tab_Podl", s.Podl);
    // an empty column or table name falls back to its default
    auto name = [&ini](const char* AKey, QString& AField) {
        const QString v = ini.value(QStringLiteral("Name/") + QLatin1String(AKey)).toString();
        if (!v.isEmpty())
            AField = v;
    };
    name("ID", s.ID);
    name("S", s.S);
    name("Adres", s.Adres);
    name("KN", s.KN);
    name("Tname", s.TName);
    return s;
}

QString MapBasicText(const QString& AText)
{
    return QLatin1Char('"') + QString(AText).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

QStringList ParseMapInfoExchangeLine(const QString& ALine, int ACut)
{
    if (ALine.size() < 3)
        return {};
    const QString body = ALine.mid(2, ALine.size() - 2 - ACut);
    return body.isEmpty() ? QStringList() : body.split(QLatin1Char('|'));
}

TMapInfoObjArray MapInfoObjectsFromExchange(const QString& AKNLine, const QString& AIDLine)
{
    TMapInfoObjArray out;
    for (const QString& kn : ParseMapInfoExchangeLine(AKNLine, 2))
        out.push_back({QString(), kn});
    const QStringList ids = ParseMapInfoExchangeLine(AIDLine, 1);
    for (int i = 0; i < ids.size() && i < int(out.size()); ++i)
        out[size_t(i)].first = ids[i];
    return out;
}

TFormMIMain::TFormMIMain(QWidget* AParent)
    : TOrmelForm(AParent)
{
    setObjectName(QStringLiteral("FormMIMain"));
    setWindowTitle(QStringLiteral("Карта (MapInfo)"));
    auto* root = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    root->setMenuBar(bar);
    auto command = [this](int ANumber) {
        return [this, ANumber] {
            if (oleMapInfo)
                oleMapInfo->RunMenuCommand(ANumber);
        };
    };
    QMenu* file = bar->addMenu(QStringLiteral("Файл"));
    connect(file->addAction(QStringLiteral("Сохранить")), &QAction::triggered, this, command(105));
    MIbtnPodkl = file->addAction(kPodlOn);
    connect(MIbtnPodkl, &QAction::triggered, this, [this] { MIbtnPodklClick(); });
    MIbtnEditable = file->addAction(kEditOn);
    connect(MIbtnEditable, &QAction::triggered, this, [this] { MIbtnEditableClick(); });
    connect(file->addAction(QStringLiteral("Выход")), &QAction::triggered, this, &QDialog::reject);
    QMenu* tools = bar->addMenu(QStringLiteral("Инструменты"));
    const std::pair<const char*, int> toolItems[] = {{"Отменить действие", 201}, {"Указатель", 1701},
        {"Выделить группу объектов", 1722}, {"Перемещение", 1702}, {"Приблизить", 1705}, {"Отдалить", 1706}, {"Удалить", 205}};
    auto* toolBar = new QToolBar(this);
    root->addWidget(toolBar);
    for (const auto& [caption, number] : toolItems) {
        QAction* a = tools->addAction(QString::fromUtf8(caption));
        connect(a, &QAction::triggered, this, command(number));
        if (number != 201)
            toolBar->addAction(a);
    }
    connect(bar->addAction(QStringLiteral("Информация")), &QAction::triggered, this, [this] { BtnInformClick(); });
    MIbtnDraw = bar->addMenu(QStringLiteral("Отрисовка"));
    MITlLine = MIbtnDraw->addAction(QStringLiteral("Линия"));
    MIPolLine = MIbtnDraw->addAction(QStringLiteral("Полигон"));
    MITlKv = MIbtnDraw->addAction(QStringLiteral("Прямоугольник"));
    connect(MITlLine, &QAction::triggered, this, command(1712));
    connect(MIPolLine, &QAction::triggered, this, command(1714));
    connect(MITlKv, &QAction::triggered, this, command(1717));
    for (QAction* a : {MITlLine, MIPolLine, MITlKv}) {
        toolBar->addAction(a);
        a->setVisible(false);
    }
    MIbtnDraw->menuAction()->setVisible(false);
    QMenu* olv = bar->addMenu(QStringLiteral("ОЛВ"));
    connect(olv->addAction(QStringLiteral("Открыть в ОЛВ")), &QAction::triggered, this, [this] { MIbtnOpeninOLVClick(); });
    connect(olv->addAction(QStringLiteral("Привязать ")), &QAction::triggered, this, [this] { MIbtnPrivClick(); });
    edtSearchAdr = new QLineEdit(this);
    auto* search = new QPushButton(QStringLiteral("Поиск по адресу"), this);
    toolBar->addWidget(edtSearchAdr);
    toolBar->addWidget(search);
    connect(search, &QPushButton::clicked, this, [this] { BtnSearchAdrClick(); });
    connect(edtSearchAdr, &QLineEdit::returnPressed, this, [this] { BtnSearchAdrClick(); });
    pnlMapper = new QWidget(this);
    pnlMapper->setAttribute(Qt::WA_NativeWindow);
    root->addWidget(pnlMapper, 1);
    resize(900, 640);
    Loaded();
}

TFormMIMain::~TFormMIMain()
{
    if (oleMapInfo) {
        try {
            oleMapInfo->Do(QStringLiteral("Close All"));
        } catch (const std::exception&) {
        }
    }
}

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

void TFormMIMain::Init(const TMapInfoObjArray& ADataIN, const QString& AObjAdr, double AObjS)
{
    DataIN = ADataIN;
    MITempSel.clear();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        try {
            oleMapInfo = MapInfoSeams().Create();
        } catch (const std::exception& e) {
            throw EOrmelError(
                QStringLiteral("Не удалось запустить приложение MapInfo!\r\nВозможно приложение не установлено.\r\n")
                + QString::fromUtf8(e.what()));
        }
        Settings = ReadMapInfoSettings(MapInfoSeams().SettingsFile);
        sWinHand = QString::number(quintptr(pnlMapper->winId()));
        oleMapInfo->Do(QStringLiteral("Set Next Document Parent ") + sWinHand + QStringLiteral(" Style 1"));
        oleMapInfo->Do(QStringLiteral("Set Application Window ") + sWinHand);
        oleMapInfo->Do(QStringLiteral("Open table ") + MapBasicText(Settings.Table));
        oleMapInfo->Do(QStringLiteral("MAp From ") + Settings.TName);
        oleMapInfo->Do(QStringLiteral("Run Application ") + MapBasicText(Settings.StartProgram));
        OLVAdrMI = AObjAdr;
        OLVSqMI = QLocale().toString(AObjS);
        MIProOpen();
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    BtnInformClick();
}

void TFormMIMain::MIProOpen()
{
    try {
        oleMapInfo->Do(QStringLiteral("Set Window WindowID(1) max Set Map Zoom 10"));
        if (!DataIN.empty()) {
            QStringList terms;
            for (const auto& [id, kn] : DataIN) {
                const QString key = id.isEmpty() ? QStringLiteral("-14") : id;
                QString term = Settings.ID + QStringLiteral(" = ") + MapBasicText(key);
                if (!kn.isEmpty())
                    term += QStringLiteral(" or ") + Settings.KN + QStringLiteral(" = ") + MapBasicText(kn);
                terms << term;
            }
            oleMapInfo->Do(QStringLiteral("Select * from ") + Settings.TName + QStringLiteral(" where ")
                + terms.join(QStringLiteral(" or ")) + QStringLiteral(" into Selection"));
        }
        oleMapInfo->Do(QStringLiteral("Run Application ") + MapBasicText(Settings.BasicMap));
    } catch (const std::exception&) {
        // the selection is a help only; the map stays usable without it
    }
}

void TFormMIMain::BtnInformClick()
{
    if (!oleMapInfo)
        return;
    const QString table = oleMapInfo->Eval(QStringLiteral("SelectionInfo(2)"));
    if (table == MITempSel)
        return;
    MITempSel = table;
    delete Panel;
    Panel = nullptr;
    if (oleMapInfo->Eval(QStringLiteral("SelectionInfo(3)")) == QLatin1String("0"))
        return;
    try {
        Panel = new QWidget(this);
        Panel->setAttribute(Qt::WA_NativeWindow);
        Panel->setFixedHeight(100 * logicalDpiY() / 96);
        layout()->addWidget(Panel);
        oleMapInfo->Do(QStringLiteral("select * from Selection into tempSelection"));
        oleMapInfo->Do(
            QStringLiteral("Set Next Document Parent ") + QString::number(quintptr(Panel->winId())) + QStringLiteral(" Style 1"));
        oleMapInfo->Do(QStringLiteral("Browse ") + Settings.ID + QLatin1Char(' ') + MapBasicText(QStringLiteral("Код объекта"))
            + QStringLiteral(", ") + Settings.S + QLatin1Char(' ') + MapBasicText(QStringLiteral("Площадь"))
            + QStringLiteral(", ") + Settings.Adres + QLatin1Char(' ') + MapBasicText(QStringLiteral("Адрес"))
            + QStringLiteral(", ") + Settings.KN + QLatin1Char(' ') + MapBasicText(QStringLiteral("Кадастровый номер"))
            + QStringLiteral(" from SelectionInfo(2)"));
        oleMapInfo->Do(QStringLiteral("select * from tempSelection into Selection"));
        oleMapInfo->Do(QStringLiteral("Set Next Document Parent ") + sWinHand + QStringLiteral(" Style 1"));
        oleMapInfo->Do(QStringLiteral("MAp From ") + Settings.TName);
    } catch (const std::exception&) {
        ui::ShowPlainMessage(QStringLiteral("Выберите объект!"));
    }
}

void TFormMIMain::BtnSearchAdrClick()
{
    const QString text = edtSearchAdr->text();
    if (text.isEmpty() || !oleMapInfo)
        return;
    const QString pattern = MapBasicText(QStringLiteral("%") + text + QStringLiteral("%"));
    QStringList likes;
    for (const char* f : {"LCase$", "Proper$", "Ucase$"})
        likes << QString::fromLatin1(f) + QLatin1Char('(') + Settings.Adres + QStringLiteral(") like ") + pattern;
    oleMapInfo->Do(QStringLiteral("Select * from ") + Settings.TName + QStringLiteral(" where ")
        + likes.join(QStringLiteral(" or ")) + QStringLiteral(" into Selection"));
    if (oleMapInfo->Eval(QStringLiteral("SelectionInfo(3)")) != QLatin1String("0")) {
        oleMapInfo->Do(QStringLiteral("Select * from Selection into AdresSelection"));
        oleMapInfo->Do(QStringLiteral("Run Application ") + MapBasicText(Settings.BasicMap));
        oleMapInfo->Do(QStringLiteral("Select * from AdresSelection into Selection Close table AdresSelection"));
        BtnInformClick();
    }
}

void TFormMIMain::MIbtnEditableClick()
{
    try {
        if (MIbtnEditable->text() != kEditOn) {
            MIbtnEditable->setText(kEditOn);
            oleMapInfo->Do(QStringLiteral("Set Map Layer 1 Editable Off"));
            for (QAction* a : {MITlLine, MIPolLine, MITlKv})
                a->setVisible(false);
            MIbtnDraw->menuAction()->setVisible(false);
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

void TFormMIMain::MIbtnPodklClick()
{
    try {
        if (MIbtnPodkl->text() != kPodlOn) {
            MIbtnPodkl->setText(kPodlOn);
            oleMapInfo->Do(QStringLiteral("Remove Map Layer ") + MapBasicText(QStringLiteral("Podl")));
            oleMapInfo->Do(QStringLiteral("Close table Podl"));
            oleMapInfo->Do(QStringLiteral("Set map LAyer 1 Translucency 0"));
        } else if (MapInfoSeams().IsProcessRunning(QStringLiteral("WebDev.WebServer.exe"))) {
            MIbtnPodkl->setText(kPodlOff);
            oleMapInfo->Do(QStringLiteral("Open table ") + MapBasicText(Settings.Podl) + QStringLiteral(" as Podl"));
            oleMapInfo->Do(QStringLiteral("Add Map Auto Layer Podl"));
            oleMapInfo->Do(QStringLiteral("Set map LAyer 1 Translucency 70"));
        } else {
            ui::ShowWarningMsg(QStringLiteral("Не запущен сервер карты подкладки! Запустите сервер и повторите попытку!"));
        }
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QStringLiteral("Не удается установить связь с удаленым сервером!\r\n") + QString::fromUtf8(e.what()));
    }
}

void TFormMIMain::MIbtnOpeninOLVClick()
{
    try {
        if (oleMapInfo->Eval(QStringLiteral("SelectionInfo(3)")) == QLatin1String("0")) {
            ui::ShowPlainMessage(QStringLiteral("Выберите объект!"));
            return;
        }
        if (Panel) {
            delete Panel;
            Panel = nullptr;
            oleMapInfo->Do(QStringLiteral("Close table tempSelection"));
        }
        oleMapInfo->Do(QStringLiteral("Run Application ") + MapBasicText(Settings.Query));
        const QDir folder(MapInfoSeams().ExchangeFolder);
        const QString knFile = folder.filePath(QStringLiteral("MapInfoToOLVKN.txt")),
                      idFile = folder.filePath(QStringLiteral("MapInfoToOLVID.txt"));
        const QString kn = FirstLine(knFile), id = FirstLine(idFile);
        oleMapInfo->Do(QStringLiteral("Rollback Table Full"));
        oleMapInfo->Do(QStringLiteral("Select * from OldZapr  into Selection"));
        try {
            DataOut = MapInfoObjectsFromExchange(kn, id);
        } catch (const std::exception& e) {
            ui::ShowErrorMsg(QStringLiteral("Что то не то!\r\n") + QString::fromUtf8(e.what()));
        }
        QFile::remove(knFile);
        QFile::remove(idFile);
        accept();
    } catch (const std::exception&) {
        ui::ShowPlainMessage(QStringLiteral("Выберите объект!"));
    }
}

void TFormMIMain::MIbtnPrivClick()
{
    try {
        BtnInformClick();
        if (oleMapInfo->Eval(QStringLiteral("SelectionInfo(3)")) == QLatin1String("0"))
            return;
        if (DataIN.size() != 1) {
            ui::ShowWarningMsg(QStringLiteral("Привязать можно только один объект!"));
            return;
        }
        const auto& [id, kn] = DataIN.front();
        if (id != QLatin1String("-14") && !kn.isEmpty())
            oleMapInfo->Do(QStringLiteral("Update zapr Set ") + Settings.ID + QStringLiteral("=0"));
        const QString key = id.isEmpty() ? QStringLiteral("0") : id;
        const QString area = OLVSqMI.isEmpty() ? QStringLiteral("0") : OLVSqMI;
        oleMapInfo->Do(QStringLiteral("Update Selection Set ") + Settings.ID + QStringLiteral(" = ") + key + QStringLiteral(", ")
            + Settings.S + QStringLiteral(" = ") + area + QStringLiteral(", ") + Settings.Adres + QStringLiteral(" = ")
            + MapBasicText(OLVAdrMI) + QStringLiteral(", ") + Settings.KN + QStringLiteral(" = ") + MapBasicText(kn));
    } catch (const std::exception& e) {
        ui::ShowErrorMsg(QStringLiteral("Ошибка присвоения!\r\n") + QString::fromUtf8(e.what()));
    }
}

} // namespace ormel::client::integrations
