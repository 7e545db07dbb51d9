'use strict';
// Every event a client may send, and its handler. The announce (agents) and the join (players) come
// first on a connection and are handled apart; every other event of a connection that has not been
// accepted is dropped.

const connection = require('./agentConnection');
const chat = require('./agentChat');
const agentSessions = require('./agentSessions');
const team = require('./agentTeam');
const playerSide = require('./playerSide');

const ANNOUNCE = 'SServiceOnLine';
const JOIN = 'PJoin';

// Events of an announced agent connection: handler(rt, socket, payload, agent).
const AGENT_EVENTS = {
  SServiceGetWaitListNum: connection.waitListNum,
  SServiceChangeStatus: connection.changeStatus,
  SServiceMessage: chat.toPlayer,
  SServiceToService: chat.toColleague,
  SServiceGroup: chat.toGroup,
  SServiceCallbackMessage: chat.recall,
  SLoadGroupMessage: chat.groupHistory,
  SServiceGetUser: agentSessions.getUser,
  SServiceGetUserConfirm: agentSessions.getUserConfirm,
  SServiceEndPlayer: agentSessions.endPlayer,
  SServiceGetPlayerData: agentSessions.getPlayerData,
  SRestartLastUnEndPlayer: agentSessions.restartUnEnded,
  SServiceTagPlayer: (rt, s, p, a) => agentSessions.tag(rt, s, p, a, true),
  SServiceUnTagPlayer: (rt, s, p, a) => agentSessions.tag(rt, s, p, a, false),
  SServiceWantScore: agentSessions.wantScore,
  SSendForm: agentSessions.sendForm,
  SServiceReminderOrder: agentSessions.reminderOrder,
  SChangeService: team.requestTransfer,
  SChangeServiceConfirm: team.answerTransfer,
  SAssignServiceGetUser: team.assign,
  SGetServiceManage: team.overview,
  SServiceBroadcast: team.broadcast,
};

// Events of a joined player connection: handler(rt, socket, payload, player, ack).
const PLAYER_EVENTS = {
  PMessage: playerSide.message,
  PPicture: playerSide.picture,
  PRate: playerSide.rate,
  PFormAnswer: playerSide.formAnswer,
  PEnd: playerSide.end,
};

module.exports = { ANNOUNCE, JOIN, AGENT_EVENTS, PLAYER_EVENTS };
