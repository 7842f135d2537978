-- Made by tools/assets/make_episode.sh: where each hidden object lies.
g_episode_1_placements = {
  attic_coin_1 = { position = { 330, 470 }, rotation = 20, cut = "ep1_attic_coin_1_cut", click = { 353, 496 } },
  attic_coin_2 = { position = { 915, 300 }, rotation = -35, cut = "ep1_attic_coin_2_cut", click = { 944, 331 } },
  hourglass_top = { position = { 715, 300 }, rotation = 40, cut = "ep1_hourglass_top_cut", click = { 779, 330 } },
  hourglass_glass = { position = { 150, 500 }, rotation = -70, cut = "ep1_hourglass_glass_cut", click = { 194, 539 } },
  hourglass_base = { position = { 540, 520 }, rotation = 15, cut = "ep1_hourglass_base_cut", click = { 574, 582 } },
  clock_upper = { position = { 240, 210 }, rotation = -25, cut = "ep1_clock_upper_cut", click = { 276, 243 } },
  clock_lower = { position = { 880, 500 }, rotation = 60, cut = "ep1_clock_lower_cut", click = { 914, 548 } },
  parlour_coin_1 = { position = { 60, 470 }, rotation = -15, cut = "ep1_parlour_coin_1_cut", click = { 86, 496 } },
  parlour_coin_2 = { position = { 745, 525 }, rotation = 30, cut = "ep1_parlour_coin_2_cut", click = { 775, 553 } },
  teacup_cup = { position = { 300, 385 }, rotation = -20, cut = "ep1_teacup_cup_cut", click = { 340, 420 } },
  teacup_saucer = { position = { 480, 470 }, rotation = 0, cut = "ep1_teacup_saucer_cut", click = { 512, 516 } },
  panel_key = { click = { 633, 680 } },
}
