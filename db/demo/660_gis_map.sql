-- The department's GIS web map: the program's own map page (the scheme ormelgis of the map window),
-- its layers and objects. Plots (layer 1) are outlines, buildings and premises (layer 2) points; two
-- surveyed plots are not in the register yet, so a card can be made for them from the map.
INSERT INTO Const (ID, SpConstType_ID, WorkName, Name, Val, CanModify)
VALUES (6400, 3, 'DatumMap', 'DatumMap', 'ormelgis://map/', 'Y');

-- "Карта (ГИС)" of the cards shows the object on the register's web GIS, which here is this page.
UPDATE Const SET Val = 'ZEREV' WHERE WorkName = 'GISName';

UPDATE SpReestr SET SpSloi_ID = 1 WHERE ID IN (20, 82);
UPDATE SpReestr SET SpSloi_ID = 2 WHERE ID IN (1, 2, 21, 61, 110);

-- An outline is the plot's rectangle around its centre, half-sizes in degrees, turned a little as the
-- quarter's streets run.
INSERT INTO GisMapObjects (ID, SpSloi_ID, Obj_ID, Name, Lat, Lon, Outline)
SELECT v.id, 1, v.obj, v.name, v.lat, v.lon,
       jsonb_build_array(
         jsonb_build_array(round(v.lat - v.dy + 0.00008, 6), round(v.lon - v.dx, 6)),
         jsonb_build_array(round(v.lat - v.dy, 6), round(v.lon + v.dx, 6)),
         jsonb_build_array(round(v.lat + v.dy - 0.00008, 6), round(v.lon + v.dx, 6)),
         jsonb_build_array(round(v.lat + v.dy, 6), round(v.lon - v.dx, 6)))
  FROM (VALUES
    (6400, 200, 'ЗУ 61:44:0000001:12', 47.222100, 39.710200, 0.00045, 0.00070),
    (6401, 201, 'ЗУ 61:44:0000002:13', 47.224300, 39.716800, 0.00070, 0.00110),
    (6402, 202, 'ЗУ 61:44:0000003:14', 47.219800, 39.721500, 0.00030, 0.00050),
    (6403, 203, 'ЗУ 61:44:0000001:15', 47.221200, 39.713400, 0.00020, 0.00030),
    (6404, 204, 'ЗУ 61:44:0000002:16', 47.225600, 39.711900, 0.00050, 0.00075),
    (6405, 205, 'ЗУ 61:44:0000003:17', 47.218400, 39.716200, 0.00065, 0.00100),
    (6406, 206, 'ЗУ 61:44:0000001:18', 47.220300, 39.707800, 0.00028, 0.00045),
    (6407, 207, 'ЗУ 61:44:0000002:19', 47.226800, 39.719300, 0.00022, 0.00035),
    (6408, 208, 'ЗУ 61:44:0000003:20', 47.217100, 39.709600, 0.00048, 0.00072),
    (6409, 209, 'ЗУ 61:44:0000001:21', 47.223400, 39.723900, 0.00060, 0.00095),
    (6410, 210, 'ЗУ 61:44:0000002:22', 47.228100, 39.714600, 0.00030, 0.00048),
    (6411, 211, 'ЗУ 61:44:0000003:23', 47.216200, 39.720700, 0.00018, 0.00028),
    (6412, NULL, 'Участок под сквер (межевание 2025 г.)', 47.229300, 39.708700, 0.00055, 0.00080),
    (6413, NULL, 'Участок у котельной (межевание 2025 г.)', 47.215300, 39.713900, 0.00025, 0.00040)
  ) AS v(id, obj, name, lat, lon, dy, dx);

INSERT INTO GisMapObjects (ID, SpSloi_ID, Obj_ID, Name, Lat, Lon) VALUES
  (6420, 2, 110, 'Многоквартирный жилой дом, 5 этажей', 47.222120, 39.710180),
  (6421, 2, 111, 'Многоквартирный жилой дом, 9 этажей', 47.225580, 39.711950),
  (6422, 2, 121, 'Нежилое помещение первого этажа (бывший магазин)', 47.219820, 39.721420),
  (6423, 2, 122, 'Нежилое помещение цокольного этажа', 47.219760, 39.721560),
  (6424, 2, 123, 'Нежилое здание общеобразовательной школы', 47.224330, 39.716750),
  (6425, 2, 124, 'Нежилое здание гаража на 4 бокса', 47.219850, 39.721600),
  (6426, 2, 125, 'Нежилое помещение (офис) на втором этаже', 47.223380, 39.723880),
  (6427, 2, 126, 'Нежилое помещение (склад)', 47.223430, 39.723950),
  (6428, 2, 127, 'Нежилое здание котельной', 47.215350, 39.713880);
