-- The splash screen: the logo, the video with its sound, then the loading
-- screen while the static resources are precached.
g_splash_screens = {
    {
        kind = "image",
        back = "assets/data/images/splash/logo.png",
        wait = 1.0,
        fadein = 0.5,
        fadeout = 0.5,
    },
    {
        kind = "video",
        video_path = "assets/video/splash.ogv",
        audio_path = "assets/video/splash.ogv",
    },
    {
        kind = "loading",
        image_path = "assets/data/images/splash/loading.png",
        image_rect = {0, 0, 1024, 768},
        image_position = {0, 0},
        font_path = "assets/data/fonts/ui.fnt",
        text_position = {512, 580},
        text_label = "Please wait. Loading...",
        text_mode = 2,
        font_color = 0xFFFCF6E6,
        progress_image = "assets/data/images/splash/progress.png",
        progress_image_rect = {326, 633, 409, 46},
        music = "assets/audio/music/menu_theme.ogg",
    },
}
