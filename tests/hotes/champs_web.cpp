// Where a tap brings up the page's on-screen keyboard: the entry fields of
// the panel the button table holds, which a press starts typing into.
#include <gtest/gtest.h>

#include <vector>

#include "app/etat.h"
#include "app/vlt14.h"
#include "fenetre/fenetre.h"
#include "hotes/web/entree.h"
#include "lbfonct/lbfonct.h"
#include "tests/hotes/essai.h"

namespace {

struct ChampsWeb : Essai {
  int dimension0 = 0;
  void SetUp() override {
    Essai::SetUp();
    dimension0 = dimension;
  }
  void TearDown() override {
    dimension = dimension0;
    initialise();
  }
};

// The rectangles web_champs gives, against those of the buttons n.
void attend_boutons(const std::vector<int>& n, const char* cas) {
  short r[NB_CHAMPS][4];
  const int nb = web_champs(r);
  ASSERT_EQ(nb, static_cast<int>(n.size())) << cas;
  for (int i = 0; i < nb; i++) {
    const elem& e = bt[n[static_cast<size_t>(i)]];
    EXPECT_EQ(r[i][0], e.x1) << cas << ", field " << i;
    EXPECT_EQ(r[i][1], e.y1) << cas << ", field " << i;
    EXPECT_EQ(r[i][2], e.x2) << cas << ", field " << i;
    EXPECT_EQ(r[i][3], e.y2) << cas << ", field " << i;
  }
}

TEST_F(ChampsWeb, LesChampsDuPanneauPrincipal) {
  const std::vector<int> plan = {B_X, B_Y, B_XMIN, B_XMAX, B_YMIN, B_YMAX, B_DIV,
                                 B_TMIN, B_TMAX, B_UMIN, B_UMAX};
  const std::vector<int> espace = {B_X, B_Y, B_Z, B_XMIN, B_XMAX, B_YMIN, B_YMAX, B_DIV,
                                   B_TMIN, B_TMAX, B_UMIN, B_UMAX};
  const struct {
    int dimension;
    const std::vector<int>& champs;
    const char* cas;
  } cas[] = {
      {2, plan, "plane: no z(t,u)"},
      {3, espace, "space: z(t,u) too"},
      {1, espace, "during a numeric entry, which hides the mode"},
  };
  for (const auto& c : cas) {
    initialise();
    dimension = c.dimension;
    attend_boutons(c.champs, c.cas);
  }
  // A field pressed (its entry running) is still one.
  initialise();
  dimension = 2;
  bt[B_XMIN].etat = 1;
  attend_boutons(plan, "a field shown pressed");
}

TEST_F(ChampsWeb, DansLeDialogueLeSeulCreneauChoisi) {
  for (int k : {0, 7, NB_DESSINS - 1}) {
    boutons_disque();
    dimension = 0;
    bt[3 + k].etat = 1;  // slot k selected: a second press renames it
    attend_boutons({3 + k}, "a slot selected");
  }
  boutons_disque();
  dimension = 0;
  attend_boutons({}, "no slot selected");
}

TEST_F(ChampsWeb, AucunAvantLePanneau) {
  bt[0] = elem();
  dimension = 2;
  attend_boutons({}, "an empty table");
  bt[0].x1 = 200;  // a count past the table stays inside it
  dimension = 0;
  short r[NB_CHAMPS][4];
  EXPECT_LE(web_champs(r), NB_CHAMPS);
}

}  // namespace
