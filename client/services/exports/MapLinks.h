#pragma once
// The links of objects, plots and contracts to maps and to the document-management program: the
// map system of the constant GISName, the municipality's web map with the user's login key, the
// public cadastral map through the "maploc" module, and the document program started with its
// arguments (an argument vector, never a shell).
#include "client/services/core/Theme.h"
ORMEL_THEME_HEADER(7, "exports");

#include "core/DateTime.h"
#include "db/DataSet.h"

#include <QString>
#include <QStringList>

namespace ormel::client::services {

// The client settings the map links read (the user's settings of the client).
struct TMapSettings {
    QString SASPlanetPath;
    QString ProxyHost, ProxyUser, ProxyPassword;
    int ProxyPort = 0;
    QString DocExchangePath; // the user's path of the document program
};
TMapSettings& MapSettings();

void ShowObjOnMap(
    int AObjID, const QString& AArea, const QString& AKvartal, const QString& AKNum, const QString& AFullKNum, double AS);
bool ShowInFregat(const QString& AFullKNum); // True when it failed
void ShowInObjectLand(const QString& AKvartal, const QString& AKNum);
QString ObjectLandSearchText(const QString& AKvartal, const QString& AKNum);
bool CheckSASPlanetPath();
void ShowInSASPlanet(const QString& AKNum, const QString& AAddress);
// The viewer's arguments for a coordinate text "x,y".
QStringList SASPlanetArguments(const QString& ACoords);

void GetGeoISMapURL(QString& AURL);
QString BuildGeoISMapURL(const QString& ADatumMap, const QString& AKey);
QString GetMapCaption();
bool GetRosreestrMapUrl(const QString& ACadNum, QString& AURL);

// The document-management system of the constant DocsLinkWith: 1 QADE, 2 Delo, 3, 4, 100 none.
int ReadDocsLinkWith();
QString GetEDOCaption();
bool LaunchEDMS(const QStringList& AArgs);
bool OpenEDOForArenda(int AArendaID);
bool OpenEDOForDocID(const QString& ADocID);
bool OpenEDOForDocNumDat(const QString& ADocNum, TDateTime ADocDat);
bool OpenEDOForDocRow(db::TDataSet* ADocDataSet);
bool RegisterDogInEDMS(db::TDataSet* AContract, int AReestr);

} // namespace ormel::client::services
