// The page's footer tells a signed-in visitor from one who is not (by the session cookie the
// client hands the page, never showing the session itself).
(function(){
  var signedIn = /(^|; )sessionId=/.test(document.cookie);
  document.getElementById('state').textContent =
    signedIn ? '欢迎回来，发帖、评论都可以了' : '登录后可以发帖、评论和参加活动';
})();
