// The GIS web map: the layer's objects drawn from the data the page came with. It talks back to the
// program by loading addresses of its own in a hidden frame: /tervo/opencard/<id>/ opens a record's card,
// /api/sample/?ids=<id,id> a list of records, /tervo/addcard/<GIS id> a new plot card for an object
// not yet in the register.
(function () {
  'use strict';
  var data = JSON.parse(document.getElementById('gis-data').textContent);
  var map = L.map('map', { zoomSnap: 0.25, attributionControl: !!data.tiles });
  if (data.tiles)
    L.tileLayer(data.tiles, { maxZoom: 20, attribution: data.attribution || '' }).addTo(map);
  else
    document.getElementById('tiles').textContent = 'Подложка карты не задана: показаны только объекты слоя.';
  document.getElementById('caption').textContent = data.caption || 'ГеоИС';

  var linked = { color: '#1f5fa8', weight: 2, fillColor: '#4f8fd8', fillOpacity: 0.25 };
  var unlinked = { color: '#b06000', weight: 2, dashArray: '5 4', fillColor: '#f0a040', fillOpacity: 0.2 };
  var chosen = { color: '#c00000', weight: 3, fillColor: '#ff4040', fillOpacity: 0.35 };
  var selected = {};
  var shapes = [];

  // the record the map was opened on, or the GIS object just linked; 0 names none
  function isFocus(o) {
    return (data.card !== 0 && o.obj === data.card) || (data.datum !== 0 && o.id === data.datum);
  }
  function styleOf(o) {
    if (selected[o.id] || isFocus(o)) return chosen;
    return o.obj ? linked : unlinked;
  }
  function restyle(s) {
    var st = styleOf(s.gis);
    if (s.setStyle) s.setStyle(st);
  }
  function refreshList() {
    var ids = Object.keys(selected).map(function (k) { return selected[k]; });
    var b = document.getElementById('list');
    b.textContent = 'Список выбранных (' + ids.length + ')';
    b.disabled = ids.length === 0;
  }
  // each talk-back address is loaded in a frame of its own, so the map itself stays on the page
  var talkFrame = null;
  function talkBack(path) {
    if (talkFrame) talkFrame.remove();
    talkFrame = document.createElement('iframe');
    talkFrame.style.display = 'none';
    talkFrame.src = path;
    document.body.appendChild(talkFrame);
  }

  data.objects.forEach(function (o) {
    var s = o.outline ? L.polygon(o.outline, styleOf(o))
                      : L.circleMarker([o.lat, o.lon], Object.assign({ radius: 6 }, styleOf(o)));
    s.gis = o;
    s.bindTooltip(o.name + (o.obj ? ' (код ' + o.obj + ')' : ' (нет в реестре)'));
    s.on('click', function (e) {
      var ctrl = e.originalEvent && (e.originalEvent.ctrlKey || e.originalEvent.metaKey);
      if (ctrl && o.obj) {
        if (selected[o.id]) delete selected[o.id]; else selected[o.id] = o.obj;
        restyle(s);
        refreshList();
      } else if (o.obj) {
        talkBack('/tervo/opencard/' + o.obj + '/');
      } else if (confirm('Объекта «' + o.name + '» нет в реестре. Создать карточку земельного участка?')) {
        talkBack('/tervo/addcard/' + o.id);
      }
    });
    s.addTo(map);
    shapes.push(s);
  });
  document.getElementById('list').addEventListener('click', function () {
    var ids = Object.keys(selected).map(function (k) { return selected[k]; });
    if (ids.length) talkBack('/api/sample/?ids=' + ids.join(','));
  });

  function boundsOf(list) {
    return L.featureGroup(list).getBounds();
  }
  var focus = shapes.filter(function (s) { return isFocus(s.gis); });
  if (focus.length)
    map.fitBounds(boundsOf(focus), { maxZoom: 18, padding: [40, 40] });
  else if (shapes.length)
    map.fitBounds(boundsOf(shapes), { padding: [20, 20] });
  else
    map.setView([0, 0], 2);
  if (data.error)
    document.getElementById('tiles').textContent = data.error;

  // what the program's tests read of the page
  window.gisMap = { map: map, shapes: shapes, data: data, focused: focus.map(function (s) { return s.gis.id; }) };
})();
