Select IsRecieved From CloseInfoMonitor Where ID = :ID
