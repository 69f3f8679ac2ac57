#pragma once
// A Word report built on the server: the template the client sent is written to a private temporary
// file, a worker drives the word processor over it (open, the template's report macro, save, quit),
// the server waits a bounded time and hands back the finished document. Word processes that appeared
// while a failed or hung report ran are ended.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <memory>

namespace ormel::server {

struct TWordReportRequest {
    QByteArray Template;
    int32_t ObjID = 0;
    QString UserFIO, UserDolg, UserTel;
    int32_t UserID = 0;
    int WaitMs = 35000;
};

// The worker of one report; it runs on a thread of its own and may outlive a caller that gave up.
class TWordReportThread {
public:
    TWordReportThread(const QString& ATemplateFileName, const TWordReportRequest& ARequest);

    // The body; each step's failure sets ErrorCode and ErrMsg.
    void Execute();

    bool TerminatedWithError = false;
    int ErrorCode = 0; // the step that failed, 0 none
    QString ErrMsg;
    QByteArray FormedReport;

private:
    QString FTemplateFileName;
    TWordReportRequest FRequest;
};

// 0 with the document, or 1 with "Ошибка при выполнении операции на сервере!" CR LF + the cause.
int32_t BuildWordReport(const TWordReportRequest& ARequest, QByteArray& AReport, QString& AErrMsg);

} // namespace ormel::server
