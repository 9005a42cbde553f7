// A refusal of the store's screens shown as a toast of a string-table id, also traced
// ("store toast 50013") so scripted runs can tell a refusal on screen from a call sent.
#pragma once

void ShowStoreToast(int messageId);
