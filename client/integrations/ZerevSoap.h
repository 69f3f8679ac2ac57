#pragma once
// The outside register's synchronisation web service: SOAP 1.1, document style with literal
// parameters, the operation's element wrapping its parameters. The program holds no address for it;
// whoever calls it gives one. The operation table is the wire contract; nothing of the program calls
// the service itself (the card exchange goes through the synchronisation library).
#include "client/integrations/ZerevContract.h"

#include <QUrl>
#include <QVariant>

namespace ormel::client::integrations::zerev {

struct TZParam {
    QString Name;
    TZKind Kind = TZKind::Int;
    const TZType* Type = nullptr; // a record parameter's type
    TZNamespace Namespace = TZNamespace::ServiceNamespace;
    bool Nillable = false;
};

struct TZOperation {
    QString Name;
    std::vector<TZParam> Params;
    bool HasResult = false;
    TZParam Result; // named "<operation>Result"
    bool ResultOptional = false;
};

// The 26 operations in declaration order.
const std::vector<TZOperation>& IZerevOlvSyncService();
const TZOperation& ZerevOperation(const QString& AName);

// One argument: a value of the parameter's kind, or a borrowed record (null for a nil record).
struct TZArg {
    QVariant Value;
    const TZRecord* Record = nullptr;
};

QString ZerevSoapAction(const TZOperation& AOperation, const TZerevNamespaces& ANamespaces);
QByteArray ZerevSoapRequest(const TZOperation& AOperation, const std::vector<TZArg>& AArgs, const TZerevNamespaces& ANamespaces);

// The result of an answer: HasResult false when the result element is missing or nil.
struct TZResult {
    bool Present = false;
    TZValue Value;
};
// Raises the fault's text for a SOAP fault.
TZResult ZerevSoapAnswer(const TZOperation& AOperation, const QByteArray& AAnswer);

class TZerevOlvSyncClient {
public:
    TZerevOlvSyncClient(QUrl AAddress, TZerevNamespaces ANamespaces = {}, int ATimeoutMs = 30000);
    TZResult Call(const QString& AOperation, const std::vector<TZArg>& AArgs) const;

    std::unique_ptr<CardObject2> GetObject(const QString& AInstanceID) const;
    std::unique_ptr<CardObject2> GetObjectLinks(const QString& AInstanceID) const;
    QString UpdateObject(const CardObject2* AData, int AUserId) const;
    void DeleteObject(const QString& AInstanceId) const;
    void LinkCardObject(const QString& AInstanceId, int AOlvId) const;
    void UnlinkCardObject(int AOlvId) const;
    std::unique_ptr<CardSubject2> GetSubject(const QString& AInstanceID) const;
    std::unique_ptr<CardSubject2> GetSubjectLinks(const QString& AInstanceID) const;
    QString UpdateSubject(const CardSubject2* AData, int AUserId) const;
    void DeleteSubject(const QString& AInstanceId) const;
    void LinkCardSubject(const QString& AInstanceId, int AOlvId) const;
    void UnlinkCardSubject(int AOlvId) const;
    std::unique_ptr<CardDocument2> GetDocument(const QString& AInstanceId) const;
    QString UpdateDocument(const CardDocument2* AData, int AUserId) const;
    std::unique_ptr<ArrayOfguid2> CreateTreaty(const OlvTreatyInfo2* AData, int AUserId) const;
    QString UpdateTreaty(int AOlvId, int AUserId) const;
    void DeleteDocument(const QString& AInstanceId, int AUserId) const;
    void LinkCardDocument(const QString& AInstanceId, int AOlvId) const;
    void UnlinkCardDocument(int AOlvId) const;
    QString CreateReferenceItem(const Reference_RefItem2* ARefItem, int ARefNum, int AItemId) const;
    void RemoveReferenceItem(int ARefNum, int AItemId) const;
    std::unique_ptr<ArrayOfSearchParams_ObjectDigest2> FindObject(const SearchParams_Object2* AParametres) const;
    std::unique_ptr<ArrayOfSearchParams_SubjectDigest2> FindSubject(const SearchParams_Subject2* AParametres) const;
    void MergeCards(const MergingInfo2* AMergingInfo) const;
    std::unique_ptr<ArrayOfCardLayer2> GetExportedLayers() const;
    QByteArray GetLayerArchive(const QString& ALayerId) const;

private:
    template <class T> std::unique_ptr<T> Take(const QString& AOperation, const std::vector<TZArg>& AArgs) const;
    QString Text(const QString& AOperation, const std::vector<TZArg>& AArgs) const;
    QUrl FAddress;
    TZerevNamespaces FNamespaces;
    int FTimeoutMs;
};

} // namespace ormel::client::integrations::zerev
