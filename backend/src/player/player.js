'use strict';
// The player simulator: a person plays a player of a product, talks with the agent, sends pictures,
// answers forms and rating requests. Everything an agent sends is shown through sanitizeToFragment.
(function () {
  const $ = (id) => document.getElementById(id);
  const socket = io('/player', { transports: ['websocket'] });
  const pending = new Map(); // line id -> element, to mark recalls
  let me = null;

  function setStatus(text) {
    $('status').textContent = text;
  }

  function time(seconds) {
    const d = seconds ? new Date(seconds * 1000) : new Date();
    return d.toLocaleTimeString();
  }

  function scrollDown() {
    const box = $('lines');
    box.scrollTop = box.scrollHeight;
  }

  // kind: 'mine', 'agent' or 'notice'. html is shown sanitised; text is shown as text.
  function addLine(kind, { html, text, who, sendTime, id }) {
    const line = document.createElement('div');
    line.className = `line ${kind}`;
    if (kind !== 'notice') {
      const meta = document.createElement('div');
      meta.className = 'meta';
      meta.textContent = `${who || ''} ${time(sendTime)}`;
      line.appendChild(meta);
    }
    const body = document.createElement('div');
    body.className = 'body';
    if (html !== undefined) body.appendChild(sanitizeToFragment(html));
    else body.textContent = text;
    line.appendChild(body);
    $('lines').appendChild(line);
    if (id) pending.set(String(id), line);
    scrollDown();
    return line;
  }

  function markState(line, text) {
    let state = line.querySelector('.state');
    if (!state) {
      state = document.createElement('span');
      state.className = 'state';
      line.querySelector('.meta').appendChild(state);
    }
    state.textContent = text;
  }

  function showAgentLine(m) {
    if (m.showType === 2) return addLine('notice', { html: m.message, id: m.id });
    if (m.showType === 4) return addLine('notice', { text: '客服向您发送了一份表单', id: m.id });
    const line = addLine('agent', { html: m.message, who: m.nickName || '客服', sendTime: m.sendTime, id: m.id });
    if (m.backTime) recallLine(line);
    return line;
  }

  function recallLine(line) {
    line.classList.add('recalled');
    line.querySelector('.body').textContent = '客服撤回了一条消息';
  }

  // ---- joining ------------------------------------------------------------------------------

  async function loadProducts() {
    const res = await fetch('products.json');
    const list = await res.json();
    for (const p of list) {
      const option = document.createElement('option');
      option.value = p.productCode;
      option.textContent = p.productName;
      $('product').appendChild(option);
    }
  }

  function storedKey(uid) {
    return localStorage.getItem(`playerKey:${uid}`) || undefined;
  }

  $('playerId').value = localStorage.getItem('playerId') || String(Math.floor(Math.random() * 900000) + 100000);

  $('joinForm').addEventListener('submit', (e) => {
    e.preventDefault();
    const identity = {
      productCode: $('product').value,
      channelCode: $('channel').value.trim(),
      playerId: $('playerId').value.trim(),
      roleName: $('roleName').value.trim(),
      roleServer: $('roleServer').value.trim(),
      deviceName: navigator.platform || '',
      deviceOs: 'web',
    };
    // A key typed in wins (a seeded player, or one played in another browser); otherwise the key this
    // browser was given when it first joined as the player.
    identity.playerKey = $('playerKey').value.trim()
      || storedKey(`${identity.productCode}___${identity.channelCode}___${identity.playerId}`);
    localStorage.setItem('playerId', identity.playerId);
    socket.emit('PJoin', identity);
  });

  socket.on('connect', () => setStatus(me ? '已重新连接' : '已连接'));
  socket.on('disconnect', () => setStatus('连接已断开'));

  const JOIN_REFUSALS = {
    'wrong player key': '玩家密钥不正确',
    'player key required': '该玩家已有记录, 请填写玩家密钥',
    'too many new players': '新玩家进入过于频繁, 请稍后再试',
    'queue full': '排队人数已满, 请稍后再试',
  };

  socket.on('PJoinResult', (r) => {
    if (!r.result) {
      $('joinError').hidden = false;
      $('joinError').textContent = `无法进入: ${JOIN_REFUSALS[r.message] || r.message}`;
      return;
    }
    me = r;
    localStorage.setItem(`playerKey:${r.uid}`, r.playerKey);
    $('joinForm').hidden = true;
    $('chat').hidden = false;
    setStatus(r.serving ? `客服[${r.serving.nickName}]为您服务` : `${r.productName} - 正在为您接入客服`);
  });

  socket.on('PHistory', ({ list }) => {
    for (const m of list) {
      if (me && m.sendUid === me.uid) addLine('mine', { html: m.message, who: '我', sendTime: m.sendTime, id: m.id });
      else showAgentLine(m);
    }
  });

  // ---- what the service sends -----------------------------------------------------------------

  socket.on('PAgentMessage', (m, ack) => {
    if (typeof ack === 'function') ack();
    if (!pending.has(String(m.id))) showAgentLine(m);
  });
  socket.on('PRecall', ({ id }) => {
    const line = pending.get(String(id));
    if (line) recallLine(line);
  });
  socket.on('PServiceStart', ({ agentNickName }) => setStatus(`客服[${agentNickName}]为您服务`));
  socket.on('PSessionEnd', () => setStatus('会话已结束, 发送消息可再次咨询'));
  socket.on('PQueue', ({ position }) => setStatus(`排队中, 您前面还有 ${Math.max(0, position - 1)} 人`));
  socket.on('PBroadcast', ({ content }) => addLine('notice', { text: `[公告] ${content}` }));
  socket.on('PReplaced', () => setStatus('您已在其他页面进入客服'));

  socket.on('PForm', ({ formId, formName, html }) => {
    const card = document.createElement('div');
    card.className = 'form-card';
    const title = document.createElement('div');
    title.textContent = formName;
    card.appendChild(title);
    card.appendChild(sanitizeToFragment(html, { allowForms: true }));
    const submit = document.createElement('button');
    submit.textContent = '提交表单';
    submit.addEventListener('click', async () => {
      const values = {};
      for (const field of card.querySelectorAll('input, textarea, select')) {
        if ((field.type === 'radio' || field.type === 'checkbox') && !field.checked) continue;
        values[field.name] = field.value;
      }
      const r = await socket.timeout(10000).emitWithAck('PFormAnswer', { formId, values }).catch(() => ({ result: false }));
      submit.disabled = r.result;
      submit.textContent = r.result ? '已提交' : '提交失败, 重试';
    });
    card.appendChild(submit);
    addLine('agent', { text: '', who: '表单' }).querySelector('.body').appendChild(card);
    scrollDown();
  });

  socket.on('PRateRequest', () => {
    const card = document.createElement('div');
    card.className = 'rate-card';
    card.appendChild(document.createTextNode('请为本次服务评分: '));
    for (let score = 1; score <= 5; score++) {
      const star = document.createElement('button');
      star.textContent = '★'.repeat(score);
      star.addEventListener('click', async () => {
        const r = await socket.timeout(10000).emitWithAck('PRate', { score }).catch(() => ({ result: false }));
        if (r.result) card.textContent = `感谢您的评价: ${'★'.repeat(score)}`;
      });
      card.appendChild(star);
    }
    addLine('agent', { text: '', who: '评价' }).querySelector('.body').appendChild(card);
    scrollDown();
  });

  // ---- what the player sends -----------------------------------------------------------------

  async function send(event, payload, line) {
    markState(line, '发送中');
    const r = await socket.timeout(15000).emitWithAck(event, payload).catch(() => ({ result: false }));
    if (!r.result) return markState(line, '发送失败');
    pending.set(String(r.id), line);
    return markState(line, { delivered: '已送达', stored: '客服暂时离开, 已留言', waiting: '排队中' }[r.status] || '');
  }

  $('sendForm').addEventListener('submit', (e) => {
    e.preventDefault();
    const text = $('text').value;
    if (!text.trim()) return;
    $('text').value = '';
    send('PMessage', { text }, addLine('mine', { text, who: '我' }));
  });
  $('text').addEventListener('keydown', (e) => {
    if (e.key === 'Enter' && !e.shiftKey) {
      e.preventDefault();
      $('sendForm').requestSubmit();
    }
  });
  $('faces').addEventListener('click', () => {
    $('text').value += '[s:1]';
    $('text').focus();
  });
  $('picture').addEventListener('change', () => {
    const file = $('picture').files[0];
    $('picture').value = '';
    if (!file) return;
    const reader = new FileReader();
    reader.onload = () => {
      const dataUrl = String(reader.result);
      const line = addLine('mine', { html: `<img src="${dataUrl.replace(/"/g, '')}">`, who: '我' });
      send('PPicture', { data: dataUrl.slice(dataUrl.indexOf(',') + 1) }, line);
    };
    reader.readAsDataURL(file);
  });
  $('endButton').addEventListener('click', async () => {
    await socket.timeout(5000).emitWithAck('PEnd', {}).catch(() => null);
    setStatus('您已结束会话, 发送消息可再次咨询');
  });

  loadProducts().catch(() => setStatus('无法读取游戏列表'));
}());
