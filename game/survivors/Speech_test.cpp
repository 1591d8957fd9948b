/*
 * Checks the message throttle, a message's life and the rescue lines. Simulated time is advanced
 * with Run, and the waits are set just past the delays and tween lengths used in the speech code.
 */
#include "game/survivors/Speech.h"

#include <gtest/gtest.h>

#include <string>

#include "game/screens/ScreenTestSupport.h"

namespace sr {
namespace {

class SpeechTest : public testing::ScreenTest {
 protected:
  // Builds a manager with an inactive template, so a message found active proves that the copy was
  // switched on. The single colour makes the random colour choice predictable.
  MessageManager* Manager() {
    eng::Object* root = world.create("messages");
    auto* m = root->add<MessageManager>();
    m->encourageStrings = {"NICE ONE!", "KEEP GOING!"};
    eng::Object* ref = world.create("textRef", root);
    auto* spawn = ref->add<MessageSpawn>();
    spawn->_txt = ref->add<eng::Text>();
    spawn->_colors = {eng::vec4(1, 0, 0, 1)};
    ref->setActive(false);
    m->textRef = spawn;
    return m;
  }
};

TEST_F(SpeechTest, EveryThirdRequestIsShownAcrossCallers) {
  MessageManager* m = Manager();
  EXPECT_EQ(m->SendMsg("HEAD SHOT!", false, true), nullptr);
  EXPECT_EQ(m->SendMsg("HEAD SHOT!", false, true), nullptr);
  MessageSpawn* shown = m->SendMsg("HEAD SHOT!", false, true);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->_txt->text, "HEAD SHOT!");
  EXPECT_TRUE(shown->object()->activeSelf());
  // Back at zero, so the next two requests are swallowed again and the third is shown.
  EXPECT_EQ(m->messageSpacer, 0);
  // A boss's request that comes third shows an encouragement instead.
  m->SendMsg("HEAD SHOT!", false, true);
  m->SendMsg("HEAD SHOT!", false, true);
  MessageSpawn* boss = m->SendMsg("HEAD SHOT!", true, false);
  ASSERT_NE(boss, nullptr);
  // The pick is random, so either encouragement passes; the text that was sent does not.
  EXPECT_TRUE(boss->_txt->text == "NICE ONE!" || boss->_txt->text == "KEEP GOING!") << boss->_txt->text;
  EXPECT_EQ(boss->_txt->color, eng::vec4(1, 0, 0, 1));
}

TEST_F(SpeechTest, MessageRisesAndIsGoneAfterItsLife) {
  MessageManager* m = Manager();
  // Puts the counter at its last step so that the first request is shown.
  m->messageSpacer = 2;
  eng::Ref<eng::Object> msg = m->SendMsg("HEAD SHOT!", false)->object();
  Run(1.0);
  ASSERT_TRUE(msg);
  // After 1.0 of 1.8 s the OutQuad rise has covered about 80 percent of 0.424, roughly 0.34.
  EXPECT_GT(msg->localPosition().y, 0.3f);
  EXPECT_LE(std::abs(msg->localPosition().x), 0.09f);
  // Brings the total to 1.65 s, just past the removal at 1.6 s.
  Run(0.65);
  EXPECT_FALSE(msg) << "destroyed 1.6 s after it fired";
  EXPECT_TRUE(m->textRef) << "the template stays";
}

TEST_F(SpeechTest, RescueLinesByTemplate) {
  struct Case {
    const char* path;
    const char* line;
  };
  // The last three paths, empty, in the wrong case and unknown, must all give an empty line.
  const Case cases[] = {{"RunningMan", "COME WITH ME IF YOU WANT TO LIVE!"},
                        {"RunningWoman", "IT'S NOW OR NEVER!"},
                        {"RunningGirl", "SAFE AND SOUND!"},
                        {"RunningKid", "GRAB MY HAND KID!"},
                        {"RunningKidDog", "JUMP IN NOW!"},
                        {"RunningWomanBaby", "YOU ARE SAFE NOW!"},
                        {"RunningDog", "COME ON BOY!"},
                        {"", ""},
                        {"runningman", ""},
                        {"ZombieBoss", ""}};
  eng::Object* root = world.create("endSpeech");
  auto* es = root->add<EndSpeech>();
  es->speechBub = world.create("bub", root);
  es->speechTxt = Label("txt", es->speechBub.get());
  RunningMan* seated = Person("seated");
  Collaborators();
  level->sittingMan = seated;
  for (const Case& c : cases) {
    gv::runnerLoadPath = c.path;
    // Old text shows whether Open also overwrites the label when the line is empty.
    es->speechTxt->text = "stale";
    es->Open();
    EXPECT_EQ(es->speechTxt->text, c.line) << c.path;
  }
  EXPECT_FLOAT_EQ(seated->object()->localScale().x, seated->defaultSittingScale) << "copy dressed and posed";
  Run(0.35);
  EXPECT_NEAR(es->speechBub->localScale().x, 0.95f, 1e-4);
  es->Close();
  // Covers the 0.3 s shrink and the delayed deactivation that follows it.
  Run(0.35);
  EXPECT_FALSE(root->activeSelf());
}

}  // namespace
}  // namespace sr
