/*
 * Holds the fixed texts and payments of the survivor's questions, built on first use and handed
 * out by reference, so callers may keep pointers to them.
 */
#include "game/survivors/SaveQuestionList.h"

namespace sr {

// The save record stores a position in this list, so order matters: a question inserted at the
// front shifts what every stored position means, while one added at the end does not.
const std::vector<SaveQuestionDetail>& SaveQuestionList::questions() {
  static const std::vector<SaveQuestionDetail> kQuestions{
      {"How can I thank you?", "Your safety is reward enough.", "Gimme all your money! (+$50)", 50},
      {"Where are we going?", "We're going to the safe house.", "No one knows...", 0},
      {"Are my friends ok too?", "All of your friends will be ok!", "Your friends were eaten!", 0},
      {"Lets collect supplies!", "Good idea, we need food and weapons!", "I'll do the thinking around here.", 0},
      {"Why is this happening??", "Stay calm, we'll figure it out.", "Stop asking questions!", 0},
      {"You have a nice truck", "Thanks, it saved many people.", "Don't touch my stuff.", 0},
      {"Can we rescue my family next?", "Sure, where are they?", "No time for that.", 0},
      {"That monster almost ate me!", "It was a close call, good running!", "I'm suprised it didn't get you.", 0},
      {"I left my baseball cards...", "You will have to get a new hobby.", "Baseball is dumb.", 0},
      {"Can I have your gun?", "Sorry, it's too dangerous.", "Over my dead body.", 0},
  };
  return kQuestions;
}

// Kept apart from the list so that the dog's chat never takes a turn in the rotation.
const SaveQuestionDetail& SaveQuestionList::dogChat() {
  static const SaveQuestionDetail kDog{"Woof woof?", "Good boy! You can be my pet!", "Quiet you noisy dog!", 0};
  return kDog;
}

}  // namespace sr
