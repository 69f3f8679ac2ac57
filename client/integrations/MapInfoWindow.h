#pragma once
// The desktop GIS's map window: the program drives the GIS through three automation calls (a
// statement, an expression, a menu command). The GIS does not exist on this platform, so its
// automation sits behind an interface; the program's own factory reports that it cannot start.
#include "core/Variant.h"
#include "ui/OrmelForm.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class QLineEdit;
class QMenu;
class QAction;
class QWidget;

namespace ormel::client::integrations {

class IMapInfoAutomation {
public:
    virtual ~IMapInfoAutomation() = default;
    virtual void Do(const QString& AStatement) = 0;
    virtual QString Eval(const QString& AExpression) = 0;
    virtual void RunMenuCommand(int ACommand) = 0;
};

// Object ID and cadastral number.
using TMapInfoObjArray = std::vector<std::pair<QString, QString>>;

// MIPROSetting.ini: the programs and tables of the GIS, the objects table's name and its columns.
struct TMapInfoSettings {
    QString FBasicMap = QStringLiteral("C:\\BasicMap.MBX"), MBXFile = QStringLiteral("C:\\Map.MBX"),
            WORFile = QStringLiteral("C:\\Full.tab"), FQuery = QStringLiteral("C:\\Query.MBX"),
            FPodl = QStringLiteral("C:\\Google.Tab");
    QString MIID = QStringLiteral("KOD"), MIS = QStringLiteral("S"), MIAdres = QStringLiteral("Adres"),
            MIKN = QStringLiteral("KN"), MITName = QStringLiteral("Full");
};
TMapInfoSettings ReadMapInfoSettings(const QString& AIniFile);

// A MapBasic text literal: in double quotes, a double quote inside doubled.
QString MapBasicText(const QString& AText);
// The first line of an exchange file: two characters skipped, items by "|", the last one cut ACut
// characters before the line's end. Lines shorter than three characters hold nothing.
QStringList ParseMapInfoExchangeLine(const QString& ALine, int ACut);
TMapInfoObjArray MapInfoObjectsFromExchange(const QString& AKNLine, const QString& AIDLine);

struct TMapInfoSeams {
    std::function<std::unique_ptr<IMapInfoAutomation>()> Create;
    std::function<bool(const QString&)> IsProcessRunning;
    QString ExchangeFolder; // the user's documents folder
    QString SettingsFile; // MIPROSetting.ini beside the program
};
TMapInfoSeams& MapInfoSeams();

class TFormMIMain : public ui::TOrmelForm {
public:
    explicit TFormMIMain(QWidget* AParent = nullptr);
    ~TFormMIMain() override;
    // The window's contract: the objects as a variant array of [ID, cadastral number] pairs.
    bool InitFromContract(const Variant& AObjects, const QString& AObjAdr, double AObjS);
    void Init(const TMapInfoObjArray& ADataIN, const QString& AObjAdr, double AObjS);
    void MIProOpen();
    void BtnInformClick();
    void BtnSearchAdrClick();
    void MIbtnEditableClick();
    void MIbtnPodklClick();
    void MIbtnOpeninOLVClick();
    void MIbtnPrivClick();

    QWidget* pnlMapper = nullptr;
    QWidget* Panel = nullptr;
    QLineEdit* edtSearchAdr = nullptr;
    QAction *MIbtnEditable = nullptr, *MIbtnPodkl = nullptr, *MITlLine = nullptr, *MIPolLine = nullptr, *MITlKv = nullptr;
    QMenu* MIbtnDraw = nullptr;
    TMapInfoObjArray DataIN, DataOut;
    QString MITempSel, OLVAdrMI, OLVSqMI, sWinHand;
    TMapInfoSettings Settings;

private:
    std::unique_ptr<IMapInfoAutomation> oleMapInfo;
};

// The window the service layer opens by its contract name.
using TMapInfoFrm = TFormMIMain;

} // namespace ormel::client::integrations
