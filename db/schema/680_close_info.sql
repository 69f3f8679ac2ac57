-- Close-the-program notices.

-- Notices asking the user at a client address to close the program.
create table CloseInfoMonitor (
  ID                         integer primary key,
  IP                         varchar(30),
  Port                       integer,
  SendText                   varchar(512),
  TimeEscape                 varchar(32),
  CreationTime               timestamp,
  IsRecieved                 char(1) default 'N',
  IsCanceled                 char(1) default 'N'
);
create index closeinfomonitor_ip_port on CloseInfoMonitor (IP, Port);
