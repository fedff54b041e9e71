// The server writes each page's footer for its visitor, from the session cookie the client hands
// it. A page served without that (its footer left empty) tells a signed-in visitor from one who
// is not by the same cookie, never showing the session itself.
(function(){
  var state = document.getElementById('state');
  if (!state || state.textContent) return;
  var signedIn = /(^|; )sessionI[dD]=/.test(document.cookie);
  state.textContent = signedIn ? '欢迎回来，发帖、评论都可以了' : '登录后可以发帖、评论和参加活动';
})();
