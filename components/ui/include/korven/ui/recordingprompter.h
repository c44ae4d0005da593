// A prompter for tests: records every message and answers from queues
// instead of showing a window.
#pragma once

#include <deque>

#include "korven/ui/prompts.h"

namespace korven::ui {

class TRecordingPrompter : public TPrompter {
 public:
  TRecordingPrompter() { SetPrompter(this); }
  ~TRecordingPrompter() override { SetPrompter(nullptr); }

  void Information(QWidget*, const QString& text) override { informations << text; }
  void Error(QWidget*, const QString& text) override { errors << text; }
  Answer Confirm(QWidget*, const QString& text) override {
    questions << text;
    if (answers.empty()) return Answer::Cancel;
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  bool Offer(QWidget*, const QString& text, const QString& action) override {
    offers << text;
    offerActions << action;
    return acceptOffers;
  }
  QString OpenFileName(QWidget*, FileRequest& request) override { return Next(request, openRequests); }
  QString SaveFileName(QWidget*, FileRequest& request) override { return Next(request, saveRequests); }

  QStringList informations, errors, questions;
  QStringList offers, offerActions;  // the texts of Offer and the action each offered
  bool acceptOffers = false;         // Offer's answer: the action chosen, or OK
  std::deque<Answer> answers;       // answers to Confirm, in order; Cancel when empty
  std::deque<QString> fileNames;    // answers to the file dialogs; "" (cancel) when empty
  int chosenFilter = -1;            // filter index handed back; -1 keeps the one asked for
  QList<FileRequest> openRequests, saveRequests;

 private:
  QString Next(FileRequest& request, QList<FileRequest>& log) {
    log << request;
    if (chosenFilter >= 0) request.filterIndex = chosenFilter;
    if (fileNames.empty()) return {};
    QString name = fileNames.front();
    fileNames.pop_front();
    return name;
  }
};

}  // namespace korven::ui
