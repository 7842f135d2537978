-- Voice lines. The game plays a line by its sound resource name; for a line
-- it cannot play (no resource of that name) it asks GetReplicLength how long
-- the line lasts. The answers come from replecs_length.lua, which replicgen
-- writes into the program folder (the build makes it there from the sample's
-- sounds). Every answer is written to the log:
--   voice length replic_star_snd 1.4 from GetReplicLength
-- a length that is no number of seconds with a warning, and taken as 0:
--   WARNING: voice length replic_star_snd in replecs_length.lua is nan, ...
-- and every line said:
--   voice line replic_star_snd 1.4
local LENGTHS_FILE = "replecs_length.lua"

g_replic_lengths_measured = nil
local lengths = io.open(LENGTHS_FILE, "r")
if lengths ~= nil then
	lengths:close()
	dofile(LENGTHS_FILE)
	g_replic_lengths_measured = GetReplicLength
end

function GetReplicLength(name)
	local length = g_replic_lengths_measured and g_replic_lengths_measured(name)
	if length == nil then
		hge.log("voice length", name, "not measured in " .. LENGTHS_FILE .. "; taken as 0")
		return 0
	end
	-- A length is a finite number of seconds, 0 or more (NaN is none).
	if type(length) ~= "number" or not (length >= 0 and length < math.huge) then
		local shown = type(length) == "string" and string.format("the text %q", length) or
			type(length) == "number" and tostring(length) or "a " .. type(length)
		hge.log("WARNING: voice length", name, "in " .. LENGTHS_FILE .. " is " .. shown ..
			", not a number of seconds; taken as 0")
		return 0
	end
	hge.log("voice length", name, string.format("%g", length), "from GetReplicLength")
	return length
end

-- Says a voice line; returns its length in seconds.
function SayVoiceLine(name)
	local length = hge.effect_play_replic(name)
	hge.log("voice line", name, string.format("%g", length))
	return length
end
