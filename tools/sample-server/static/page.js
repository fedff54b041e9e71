// What the client handed the page, without showing the session itself.
(function(){
  var c = document.cookie, has = function(n){ return new RegExp('(^|; )' + n + '=').test(c); };
  var v = function(n){ var m = c.match(new RegExp('(?:^|; )' + n + '=([^;]*)')); return m ? decodeURIComponent(m[1]) : ''; };
  document.getElementById('state').textContent =
    (has('sessionId') ? '已登录' : '未登录') + ' · 版本 ' + (v('appVersion') || '-') +
    ' · clientType ' + (v('clientType') || '-') + ' · deviceType ' + (v('deviceType') || '-');
})();
