insert into IncomeForecast (ID, Year, SpIncomeForecast_ID, Summa, SummaNext, SummaNextNext, TextSum, IsManual, AddUser_ID, AddDat) values
  (1, 2024, 1, 1850000.00, 1920000.00, 1995000.00, 'По действующим договорам аренды имущества', false, 1, '2024-01-15');
