Select ID, IP, Port, SendText, TimeEscape, CreationTime, IsRecieved, IsCanceled
  From CloseInfoMonitor
 Order By ID Desc
