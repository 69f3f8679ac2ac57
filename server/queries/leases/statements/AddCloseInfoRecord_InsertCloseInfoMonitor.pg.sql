Insert Into CloseInfoMonitor (ID, IP, Port, SendText, TimeEscape, CreationTime, IsRecieved, IsCanceled) Values (:ID, :IP, :Port, :SendText, :TimeEscape, :CreationTime, 'N', 'N')
