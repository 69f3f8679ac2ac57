Select SendText, TimeEscape, IsRecieved From CloseInfoMonitor Where IP = :IP And Port = :Port Order By CreationTime Desc, ID Desc
