// The demo's conversations as a table: every conversation the demo's story,
// its bosses, its shop and its townsfolk open, in the three languages.
// make_demo_data writes each as a script of the game's command language
// (portraits entering, the speaker, a face, a pause, a colour) into
// pack/stat/event/<lang>/ev<id>.txt or pack/stat/talk/<lang>/ta<id>.txt.
#pragma once

namespace demo {

// One line: who speaks (0 the portrait on the left, 1 the one on the
// right), the face the speaker shows (eyes and mouth 1..6), the words.
struct SpokenLine {
  int speaker;
  int face;
  const char* en;
  const char* tc;
  const char* jp;
};

enum class Script { Event, Talk };

// Two portraits: the character sets of the left and the right one ('A' is
// set 0, the heroine; 'B' set 1, the one she meets; 'I', 'K', 'L' and 'Z' the
// close-ups of bosses 1016, 1009, 1012 and 1014). A set of 0 ('\0') on the
// right: she speaks alone.
struct Conversation {
  Script script;
  int id;
  char left, right;
  SpokenLine lines[4];  // a line without words ends the list
};

const Conversation kConversations[] = {
    // The opening: she wakes after the fall, meets the stranger and the guard.
    {Script::Event, 12001, 'A', '\0',
     {{0, 2, "Where... is this? The ground still shakes.", "\u9019\u88e1\u662f\u54ea\u88e1\uff1f\u5730\u9762\u9084\u5728\u6416\u3002",
       "\u3053\u3053\u306f\u2026\u3069\u3053\uff1f\u307e\u3060\u5730\u9762\u304c\u63fa\u308c\u3066\u308b\u3002"},
      {0, 4, "Somebody is coming.", "\u6709\u4eba\u4f86\u4e86\u3002", "\u8ab0\u304b\u6765\u308b\u3002"}}},
    {Script::Event, 12003, 'A', 'B',
     {{1, 1, "You fell from the ridge. Can you stand?", "\u4f60\u5f9e\u5c71\u810a\u6389\u4e0b\u4f86\u4e86\u3002\u7ad9\u5f97\u8d77\u4f86\u55ce\uff1f",
       "\u5c3e\u6839\u304b\u3089\u843d\u3061\u305f\u306e\u3088\u3002\u7acb\u3066\u308b\uff1f"},
      {0, 3, "I think so. Who are you?", "\u61c9\u8a72\u53ef\u4ee5\u3002\u4f60\u662f\u8ab0\uff1f", "\u305f\u3076\u3093\u3002\u3042\u306a\u305f\u306f\uff1f"}}},
    {Script::Event, 12004, 'A', 'B',
     {{1, 5, "Later. The night is not safe here.", "\u4e4b\u5f8c\u518d\u8aaa\u3002\u9019\u88e1\u7684\u591c\u665a\u4e0d\u5b89\u5168\u3002",
       "\u5f8c\u3067\u3002\u3053\u3053\u306e\u591c\u306f\u5371\u306a\u3044\u3002"},
      {0, 2, "Then lead the way.", "\u90a3\u5c31\u5e36\u8def\u5427\u3002", "\u3058\u3083\u3042\u6848\u5185\u3057\u3066\u3002"}}},
    {Script::Event, 12008, 'A', 'B',
     {{1, 6, "Halt! Nobody walks the old road at dawn.", "\u7ad9\u4f4f\uff01\u6e05\u6668\u6c92\u4eba\u8d70\u9019\u689d\u820a\u8def\u3002",
       "\u6b62\u307e\u308c\uff01\u591c\u660e\u3051\u306b\u53e4\u3044\u9053\u3092\u884c\u304f\u8005\u306f\u3044\u306a\u3044\u3002"},
      {0, 3, "I only want to reach the village.", "\u6211\u53ea\u60f3\u5230\u6751\u838a\u53bb\u3002", "\u6751\u306b\u884c\u304d\u305f\u3044\u3060\u3051\u3088\u3002"},
      {1, 1, "Then take your gear. The road east is rough.", "\u90a3\u5c31\u5e36\u4e0a\u88dd\u5099\u3002\u6771\u908a\u7684\u8def\u4e0d\u597d\u8d70\u3002",
       "\u306a\u3089\u88c5\u5099\u3092\u6301\u3063\u3066\u884c\u3051\u3002\u6771\u306e\u9053\u306f\u967a\u3057\u3044\u3002"}}},
    {Script::Event, 12010, 'A', 'B',
     {{1, 2, "Follow the exit east. The village waits.", "\u5f80\u6771\u908a\u7684\u51fa\u53e3\u8d70\u3002\u6751\u838a\u5728\u7b49\u4f60\u3002",
       "\u6771\u306e\u51fa\u53e3\u3078\u3002\u6751\u304c\u5f85\u3063\u3066\u3044\u308b\u3002"},
      {0, 4, "Thank you. I will.", "\u8b1d\u8b1d\u3002\u6211\u6703\u7684\u3002", "\u3042\u308a\u304c\u3068\u3046\u3002\u884c\u304f\u308f\u3002"}}},

    // The first guardian's introduction: it waits in the next room.
    {Script::Event, 55, 'A', 'K',
     {{1, 6, "Who walks into my hall?", "是誰走進我的大廳？", "俺の広間に入るのは誰だ？"},
      {0, 3, "Just a traveller, passing east.", "只是往東的旅人。", "東へ行く旅人よ。"}}},
    {Script::Event, 56, 'A', 'K',
     {{1, 5, "Nobody passes my gate.", "沒人能通過我的閘門。", "誰も門は通さない。"}}},
    {Script::Event, 57, 'A', 'K',
     {{0, 4, "Then I will open it myself!", "那我就自己打開！", "なら自分で開ける！"},
      {1, 6, "Come, then!", "來吧！", "来い！"}}},

    // The bosses of the arenas: what each says as it falls and after.
    {Script::Event, 900, 'A', 'K',
     {{1, 6, "You hit harder than you look.", "\u4f60\u6bd4\u770b\u8d77\u4f86\u66f4\u5f37\u3002", "\u898b\u304b\u3051\u3088\u308a\u5f37\u3044\u306a\u3002"},
      {0, 3, "Open the gate.", "\u6253\u958b\u9598\u9580\u3002", "\u9580\u3092\u958b\u3051\u3066\u3002"}}},
    {Script::Event, 901, 'A', 'K',
     {{1, 5, "The gate is yours. Go on.", "\u9598\u9580\u6b78\u4f60\u4e86\u3002\u8d70\u5427\u3002", "\u9580\u306f\u304a\u524d\u306e\u3082\u306e\u3060\u3002\u884c\u3051\u3002"}}},
    {Script::Event, 700, 'A', 'L',
     {{1, 6, "Not yet... I will be back.", "\u9084\u6c92\u5b8c\u2026\u6211\u6703\u56de\u4f86\u3002", "\u307e\u3060\u3060\u2026\u307e\u305f\u6765\u308b\u3002"}}},
    {Script::Event, 701, 'A', 'L',
     {{0, 2, "It ran. The way is open.", "\u5b83\u9003\u4e86\u3002\u8def\u958b\u4e86\u3002", "\u9003\u3052\u305f\u3002\u9053\u304c\u958b\u3044\u305f\u3002"}}},
    {Script::Event, 202, 'A', 'L',
     {{1, 6, "So this is how it ends.", "\u5c31\u9019\u6a23\u7d50\u675f\u4e86\u3002", "\u3053\u308c\u3067\u7d42\u308f\u308a\u304b\u3002"}}},
    {Script::Event, 203, 'A', 'L',
     {{0, 4, "It is over. Let us go home.", "\u7d50\u675f\u4e86\u3002\u56de\u5bb6\u5427\u3002", "\u7d42\u308f\u3063\u305f\u3002\u5e30\u308d\u3046\u3002"}}},
    {Script::Event, 70, 'A', 'Z',
     {{1, 6, "My shell... cracked?", "\u6211\u7684\u5916\u6bbc\u2026\u88c2\u4e86\uff1f", "\u6bbb\u304c\u2026\u5272\u308c\u305f\uff1f"}}},
    {Script::Event, 71, 'A', 'Z',
     {{0, 3, "Stay down this time.", "\u9019\u6b21\u5225\u518d\u8d77\u4f86\u4e86\u3002", "\u4eca\u5ea6\u306f\u5bdd\u3066\u3044\u3066\u3002"}}},
    {Script::Event, 72, 'A', 'Z',
     {{1, 5, "The deep halls remember you.", "\u6df1\u5ef3\u6703\u8a18\u5f97\u4f60\u3002", "\u5965\u306e\u5e83\u9593\u306f\u304a\u524d\u3092\u899a\u3048\u3066\u3044\u308b\u3002"}}},
    {Script::Event, 1299, 'A', 'I',
     {{1, 1, "Another climber. Fly, if you can.", "\u53c8\u4e00\u500b\u6500\u767b\u8005\u3002\u6703\u98db\u5c31\u98db\u5427\u3002",
       "\u307e\u305f\u767b\u308b\u8005\u304b\u3002\u98db\u3079\u308b\u306a\u3089\u98db\u3079\u3002"},
      {0, 3, "I will not run.", "\u6211\u4e0d\u6703\u9003\u3002", "\u9003\u3052\u306a\u3044\u3002"}}},
    {Script::Event, 1300, 'A', 'I',
     {{1, 6, "My wings... fail me.", "\u6211\u7684\u7fc5\u8180\u2026\u4e0d\u807d\u4f7f\u559a\u3002", "\u7fbd\u304c\u2026\u52d5\u304b\u306a\u3044\u3002"}}},
    {Script::Event, 1301, 'A', 'I', {{0, 2, "Rest now.", "\u4f11\u606f\u5427\u3002", "\u4f11\u3093\u3067\u3002"}}},
    {Script::Event, 1302, 'A', 'I',
     {{1, 5, "The sky was never mine.", "\u5929\u7a7a\u5f9e\u4f86\u4e0d\u5c6c\u65bc\u6211\u3002", "\u7a7a\u306f\u4ffa\u306e\u3082\u306e\u3058\u3083\u306a\u304b\u3063\u305f\u3002"}}},
    {Script::Event, 1303, 'A', 'I', {{0, 4, "Nor mine.", "\u4e5f\u4e0d\u5c6c\u65bc\u6211\u3002", "\u79c1\u306e\u3082\u306e\u3067\u3082\u306a\u3044\u3002"}}},
    {Script::Event, 1304, 'A', 'I', {{0, 1, "On to the next gate.", "\u5f80\u4e0b\u4e00\u9053\u9580\u3002", "\u6b21\u306e\u9580\u3078\u3002"}}},
    {Script::Event, 20500, 'A', 'B',
     {{1, 6, "They come in waves. Hold the line!", "\u5b83\u5011\u4e00\u6ce2\u6ce2\u4f86\u4e86\u3002\u5b88\u4f4f\uff01",
       "\u6ce2\u306e\u3088\u3046\u306b\u6765\u308b\u3002\u6301\u3061\u3053\u305f\u3048\u3066\uff01"}}},
    {Script::Event, 20501, 'A', 'B', {{0, 3, "One more wave!", "\u518d\u4e00\u6ce2\uff01", "\u3082\u3046\u4e00\u6ce2\uff01"}}},
    {Script::Event, 20502, 'A', 'B', {{1, 2, "The arena is quiet.", "\u7af6\u6280\u5834\u5b89\u975c\u4e86\u3002", "\u95d8\u6280\u5834\u304c\u9759\u304b\u306b\u306a\u3063\u305f\u3002"}}},

    // The shopkeeper: his first greeting, his gift and its words; the line
    // his shop opens with.
    {Script::Event, 120, 'A', 'B',
     {{1, 1, "A traveller with coin? Come in.", "\u5e36\u8457\u9322\u7684\u65c5\u4eba\uff1f\u8acb\u9032\u3002", "\u91d1\u3092\u6301\u3063\u305f\u65c5\u4eba\u304b\uff1f\u5165\u308a\u306a\u3002"}}},
    {Script::Event, 121, 'A', 'B',
     {{1, 2, "Wait, take this. On the house.", "\u7b49\u7b49\uff0c\u9019\u500b\u9001\u4f60\u3002", "\u5f85\u3063\u3066\u3001\u3053\u308c\u3092\u3084\u308b\u3088\u3002"}}},
    {Script::Event, 122, 'A', 'B',
     {{0, 4, "Thank you!", "\u8b1d\u8b1d\uff01", "\u3042\u308a\u304c\u3068\u3046\uff01"}}},
    {Script::Talk, 1, 'A', '\0',
     {{0, 1, "What will it be today?", "\u4eca\u5929\u8981\u8cb7\u4ec0\u9ebc\uff1f", "\u4eca\u65e5\u306f\u4f55\u306b\u3059\u308b\uff1f"}}},
};

// A townsperson without a look of its own draws one of 101 at random
// (10000 + look; the demo's townsfolk take 20000 + look): every one of them
// greets with these words.
constexpr int kVillageTalkFirst = 20000, kVillageTalkLast = 20100;
const SpokenLine kVillageGreeting[] = {
    {0, 1, "Welcome to the village, traveller.", "\u6b61\u8fce\u4f86\u5230\u6751\u838a",
     "\u6751\u3078\u3088\u3046\u3053\u305d\u3001\u65c5\u306e\u4eba\u3002"},
};

}  // namespace demo
