'use strict';
// Chinese <-> English phrases met in game support chats. Text that is not in the book comes back
// unchanged, which keeps the chat usable when offline.
const PAIRS = [
  ['你好', 'hello'],
  ['您好', 'hello'],
  ['你好', 'hi'],
  ['早上好', 'good morning'],
  ['下午好', 'good afternoon'],
  ['晚上好', 'good evening'],
  ['谢谢', 'thank you'],
  ['谢谢', 'thanks'],
  ['非常感谢', 'thank you very much'],
  ['不客气', "you're welcome"],
  ['再见', 'goodbye'],
  ['再见', 'bye'],
  ['是的', 'yes'],
  ['不是', 'no'],
  ['好的', 'ok'],
  ['对不起', 'sorry'],
  ['请稍等', 'please wait a moment'],
  ['请稍等', 'one moment please'],
  ['有什么可以帮您？', 'how can i help you?'],
  ['请问有什么可以帮您？', 'how can i help you?'],
  ['我需要帮助', 'i need help'],
  ['请帮帮我', 'please help me'],
  ['我的充值没有到账', 'my payment has not arrived'],
  ['我的充值没有到账', 'my top-up did not arrive'],
  ['我忘记了密码', 'i forgot my password'],
  ['我的账号被盗了', 'my account was stolen'],
  ['我无法登录', 'i cannot log in'],
  ['游戏闪退', 'the game crashes'],
  ['请提供您的订单号', 'please provide your order number'],
  ['请提供您的角色名和区服', 'please provide your role name and server'],
  ['我们会尽快处理', 'we will handle it as soon as possible'],
  ['问题已经解决了吗？', 'has the problem been solved?'],
  ['问题已经解决了', 'the problem has been solved'],
  ['祝您游戏愉快', 'have a nice game'],
  ['感谢您的耐心等待', 'thank you for your patience'],
  ['已为您提交工单', 'a ticket has been filed for you'],
  ['客服', 'customer service'],
  ['充值', 'top-up'],
  ['账号', 'account'],
  ['密码', 'password'],
];

function normalize(text) {
  return String(text).trim().toLowerCase().replace(/[\s]+/g, ' ').replace(/[.!?。！？,，~]+$/u, '');
}

const ZH_TO_EN = new Map();
const EN_TO_ZH = new Map();
for (const [zh, en] of PAIRS) {
  if (!ZH_TO_EN.has(normalize(zh))) ZH_TO_EN.set(normalize(zh), en.charAt(0).toUpperCase() + en.slice(1));
  if (!EN_TO_ZH.has(normalize(en))) EN_TO_ZH.set(normalize(en), zh);
}

function lookupPhrase(text, from, to) {
  const key = normalize(text);
  if (key === '') return text;
  if (from === 'zh' && to === 'en') return ZH_TO_EN.get(key) ?? text;
  if (to === 'zh' || to === 'cht') return EN_TO_ZH.get(key) ?? text;
  return text;
}

module.exports = { lookupPhrase };
